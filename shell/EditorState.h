#pragma once

// The editor's shared state: the scene's objects, what the next click on the map
// places, the current object, the zoom step, the program folder and the version
// text. Every window of the editor reads and writes it, on the one window thread.
// The user's settings live beside it in modUserSettings.h.

#include "shell/ObjectSlots.h"
#include "shell/modUserSettings.h"

#include <cstdint>
#include <string>

namespace scrivala {

extern ObjectSlots gObjects;
// Number of scene objects, also the highest used slot: 0 to 500.
extern int16_t gObjCount;
// Type number the next left press on the map places; below 1 nothing is placed.
extern int16_t gPlaceType;
// Slot of the current object, 0 for none.
extern int16_t gSelectedObject;
// Step of the map's zoom buttons: 2, 4, 8, 16, 32, 64 or 128.
extern int16_t gZoomStep;
// The folder of the program file, without a trailing "/"; the editor's data files
// (AppInfo.ini, TIPOFDAY.TXT) live in it.
extern std::string gAppPath;
// The exchange file of this editor's property grid. Each running editor has
// one of its own, made at start-up in the user's runtime folder and removed at
// exit, so that no other editor, and no file left by an earlier run, speaks
// for the grid. Empty when none could be made.
extern std::string gPropMainFile;
// The slot of the object the editor last showed in the property grid, 0 while
// the grid shows none (every emptying of the grid sets it back).
extern int16_t gShownObject;
extern std::string gVersionText;

inline constexpr const char* kVersionText = "Scrivala Alpha - Build 1118";
// The key under which the per-user settings store files the editor's values.
inline constexpr const char* kProgramName = "Scrivala";

// Back to the state of a fresh start, the settings included; for tests.
void ResetEditorState();

} // namespace scrivala
