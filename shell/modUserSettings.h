#pragma once

// The user's settings, one global each, as read from "AppInfo.ini" in the program
// folder when the editor starts. Other windows read the globals directly; the
// options dialog, the load commands and the feedback window change them (and the
// file) afterwards.

#include <cstdint>
#include <optional>
#include <string>

namespace scrivala {

// Colours are 0x00BBGGRR values.
inline constexpr int32_t kDefaultReviewColor = 33023; // orange
inline constexpr int32_t kDefaultSelectedColor = 16744576; // light blue
inline constexpr int32_t kDefaultZoomBoxColor = 10046272; // dark blue
inline constexpr int32_t kDefaultDirGuideLineColor = 10046272; // dark blue
inline constexpr int32_t kDefaultUnscaledItemColor = 8421631; // light red
inline constexpr int32_t kDefaultScaledItemColor = 8454016; // light green
inline constexpr int32_t kDefaultGridColor = 255; // red

inline constexpr const char* kUserSettingsFile = "AppInfo.ini";

extern std::string gAppID;
extern std::string gUserEMail;
extern std::string gUserName;
extern int32_t gReviewColor;
extern int32_t gSelectedColor;
extern int32_t gZoomBoxColor;
extern int32_t gDirGuideLineColor;
extern int32_t gUnscaledItemColor;
extern int32_t gScaledItemColor;
extern std::string gIconSize;
extern int16_t gShowBmpCord;
extern std::string gLastPath;
extern double gGridSpace;
extern int16_t gGridSnap;
extern int16_t gGridShow;
extern int32_t gGridColor;

// gAppPath + "/AppInfo.ini".
std::string UserSettingsFile();

// Reads every setting from UserSettingsFile() into its global; a missing file or
// key gives the key's default, and so does a text too long for its key's buffer.
// On a first start (no program id yet) it makes a six-letter id and writes it,
// the one key it writes; when the folder cannot be written the editor goes on
// with the id it made. The windows are coloured and sized from the globals by
// LoadUserSettings.
void ReadUserSettings();

// Writes the settings the options dialog edits, from their globals, in this
// order: "IconSize" (only when withIconSize), "ShowBmpCord", "GridSpace",
// "GridSnap", "GridShow", "GridColor", then the tool colours "DirGuideLine",
// "ZoomBox", "Selected", "Review", "UnscaledItem" and "ScaledItem". Numbers take
// the file's form, a blank before a zero or positive number (" 1", " .25").
// False when a key could not be written (every key is still tried).
bool SaveUserSettings(bool withIconSize);

// Remembers the folder of a file just loaded: the path up to its last "/",
// which is kept, written as "LastPath" to the settings file and returned. A
// path without "/" gives empty text and writes nothing.
std::string SaveLastPath(const std::string& path);

// The grid spacing to snap to, or nothing when the spacing (which nothing
// rejects) is 0 or below, or not a number: objects are then placed unsnapped.
std::optional<double> SnapSpacing();

// Back to the values before ReadUserSettings (0 and empty text); for tests.
void ResetUserSettings();

} // namespace scrivala
