/*
 * Holds the per-user settings as globals and moves them to and from an INI file in the program
 * folder. ReadUserSettings fills every global, using defaults for missing keys, and makes and
 * stores a random application ID the first time. SaveUserSettings writes back the values the
 * options dialog edits, the icon size only on request, and reports whether every write succeeded.
 * SaveLastPath writes the last folder alone. ResetUserSettings empties the globals without
 * touching the file.
 */
#include "shell/modUserSettings.h"

#include "platform/Numbers.h"
#include "platform/Rnd.h"
#include "scene/INI.h"
#include "shell/EditorState.h"

#include <cmath>

namespace scrivala {

std::string gAppID;
std::string gUserEMail;
std::string gUserName;
int32_t gReviewColor = 0;
int32_t gSelectedColor = 0;
int32_t gZoomBoxColor = 0;
int32_t gDirGuideLineColor = 0;
int32_t gUnscaledItemColor = 0;
int32_t gScaledItemColor = 0;
std::string gIconSize;
int16_t gShowBmpCord = 0;
std::string gLastPath;
double gGridSpace = 0;
int16_t gGridSnap = 0;
int16_t gGridShow = 0;
int32_t gGridColor = 0;

namespace {

constexpr const char* kUserInfo = "User Info";
constexpr const char* kToolColor = "ToolColor";
constexpr const char* kGeneral = "GeneralSettings";

// Keys that are read at start-up and written by the options dialog.
constexpr const char* kReview = "Review";
constexpr const char* kSelected = "Selected";
constexpr const char* kZoomBox = "ZoomBox";
constexpr const char* kDirGuideLine = "DirGuideLine";
constexpr const char* kUnscaledItem = "UnscaledItem";
constexpr const char* kScaledItem = "ScaledItem";
constexpr const char* kIconSize = "IconSize";
constexpr const char* kShowBmpCord = "ShowBmpCord";
constexpr const char* kGridSpace = "GridSpace";
constexpr const char* kGridSnap = "GridSnap";
constexpr const char* kGridShow = "GridShow";
constexpr const char* kGridColor = "GridColor";
// Read at start-up and written by the load commands.
constexpr const char* kLastPath = "LastPath";

// Six capital letters, A to Z.
std::string NewAppID()
{
    Randomize();
    std::string id;
    for (int i = 0; i < 6; ++i)
        id += static_cast<char>(65 + static_cast<int>(std::floor(Rnd() * 26)));
    return id;
}

// A text that fills its buffer cannot be read whole; it counts as missing.
std::string ReadText(const INI& ini, const char* section, const char* key, int16_t bufferLen, const std::string& def)
{
    return ini.INIGetString(section, key, bufferLen, def).ValueOr(def);
}

} // namespace

std::string UserSettingsFile()
{
    return gAppPath + "/" + kUserSettingsFile;
}

void ReadUserSettings()
{
    INI ini;
    ini.FileName(UserSettingsFile());

    // An ID that fills the 10-character buffer counts as missing, so a fresh one is made and
    // written over it.
    gAppID = ReadText(ini, kUserInfo, "AppID", 10, "");
    if (gAppID.empty()) {
        gAppID = NewAppID();
        // The write's result is not checked; a failed write still leaves the new ID in gAppID for
        // this run.
        ini.INIWriteString(kUserInfo, "AppID", gAppID);
    }
    gUserEMail = ReadText(ini, kUserInfo, "EMail", 256, "");
    gUserName = ReadText(ini, kUserInfo, "Name", 256, "");

    gReviewColor = ini.INIGetLong(kToolColor, kReview, kDefaultReviewColor);
    gSelectedColor = ini.INIGetLong(kToolColor, kSelected, kDefaultSelectedColor);
    gZoomBoxColor = ini.INIGetLong(kToolColor, kZoomBox, kDefaultZoomBoxColor);
    gDirGuideLineColor = ini.INIGetLong(kToolColor, kDirGuideLine, kDefaultDirGuideLineColor);
    gUnscaledItemColor = ini.INIGetLong(kToolColor, kUnscaledItem, kDefaultUnscaledItemColor);
    gScaledItemColor = ini.INIGetLong(kToolColor, kScaledItem, kDefaultScaledItemColor);

    // "Med" is the icon size when none is stored.
    gIconSize = ReadText(ini, kGeneral, kIconSize, 20, "Med");
    gShowBmpCord = ini.INIGetInt(kGeneral, kShowBmpCord, 0);
    gLastPath = ReadText(ini, kGeneral, kLastPath, 512, "");
    // The spacing is read as text and converted by Val, so a fractional spacing such as 2.5
    // reaches the double gGridSpace; the default text is "1".
    gGridSpace = Val(ReadText(ini, kGeneral, kGridSpace, 50, "1"));
    gGridSnap = ini.INIGetInt(kGeneral, kGridSnap, 0);
    gGridShow = ini.INIGetInt(kGeneral, kGridShow, 0);
    gGridColor = ini.INIGetLong(kGeneral, kGridColor, kDefaultGridColor);
}

bool SaveUserSettings(bool withIconSize)
{
    INI ini;
    ini.FileName(UserSettingsFile());
    bool written = true;
    const auto write = [&](const char* section, const char* key, const std::string& text) {
        // The write comes before the && so every key is still written after an earlier failure;
        // putting `written` first would skip the remaining writes.
        written = ini.INIWriteString(section, key, text) != 0 && written;
    };
    const auto writeNumber = [&](const char* section, const char* key, double value) {
        // Every number is stored as the text StrText makes of it, colours and on/off flags
        // included.
        write(section, key, StrText(value));
    };

    // The icon size is written only when asked, so an untouched icon setting stays as stored.
    if (withIconSize)
        write(kGeneral, kIconSize, gIconSize);
    writeNumber(kGeneral, kShowBmpCord, gShowBmpCord);
    writeNumber(kGeneral, kGridSpace, gGridSpace);
    writeNumber(kGeneral, kGridSnap, gGridSnap);
    writeNumber(kGeneral, kGridShow, gGridShow);
    writeNumber(kGeneral, kGridColor, gGridColor);
    writeNumber(kToolColor, kDirGuideLine, gDirGuideLineColor);
    writeNumber(kToolColor, kZoomBox, gZoomBoxColor);
    writeNumber(kToolColor, kSelected, gSelectedColor);
    writeNumber(kToolColor, kReview, gReviewColor);
    writeNumber(kToolColor, kUnscaledItem, gUnscaledItemColor);
    writeNumber(kToolColor, kScaledItem, gScaledItemColor);
    return written;
}

std::string SaveLastPath(const std::string& path)
{
    // Only '/' separates folders: "/maps/a.scn" stores "/maps/", and a name with no slash stores
    // nothing and returns empty.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    std::string folder = path.substr(0, slash + 1);
    INI ini;
    ini.FileName(UserSettingsFile());
    // The write's result is not checked; the folder is returned either way.
    ini.INIWriteString(kGeneral, kLastPath, folder);
    return folder;
}

std::optional<double> SnapSpacing()
{
    // A zero, negative, NaN or infinite spacing gives no snap spacing.
    if (!std::isfinite(gGridSpace) || gGridSpace <= 0)
        return std::nullopt;
    return gGridSpace;
}

void ResetUserSettings()
{
    gAppID.clear();
    gUserEMail.clear();
    gUserName.clear();
    // Colours go to 0, not to their defaults; the defaults come back only when ReadUserSettings
    // runs again.
    gReviewColor = 0;
    gSelectedColor = 0;
    gZoomBoxColor = 0;
    gDirGuideLineColor = 0;
    gUnscaledItemColor = 0;
    gScaledItemColor = 0;
    gIconSize.clear();
    gShowBmpCord = 0;
    gLastPath.clear();
    gGridSpace = 0;
    gGridSnap = 0;
    gGridShow = 0;
    gGridColor = 0;
}

} // namespace scrivala
