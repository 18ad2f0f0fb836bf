/*
 * Defines the editor's shared globals with their fresh-start values; ResetEditorState puts each
 * one back to that value, empties every object slot and then resets the user settings.
 */
#include "shell/EditorState.h"

namespace scrivala {

ObjectSlots gObjects;
int16_t gObjCount = 0;
int16_t gPlaceType = 0;
int16_t gSelectedObject = 0;
int16_t gZoomStep = 0;
std::string gAppPath;
std::string gPropMainFile;
int16_t gShownObject = 0;
std::string gVersionText;

void ResetEditorState()
{
    gObjects.Clear();
    gObjCount = 0;
    gPlaceType = 0;
    gSelectedObject = 0;
    gZoomStep = 0;
    gAppPath.clear();
    gPropMainFile.clear();
    gShownObject = 0;
    gVersionText.clear();
    ResetUserSettings();
}

} // namespace scrivala
