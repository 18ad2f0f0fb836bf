/*
 * Applies the stored user settings to the running editor, in a fixed order: read them, colour the
 * map window's overlay marks, then switch the palettes' icon size.
 */
#include "shell/LoadUserSettings.h"

#include "mapview/frmTopo.h"
#include "platform/LineControl.h"
#include "platform/ShapeControl.h"
#include "shell/Forms.h"
#include "shell/frmMain.h"
#include "shell/modUserSettings.h"

namespace scrivala {

void LoadUserSettings()
{
    ReadUserSettings();
    ColorMapMarks();
    Forms::Main().ApplyIconSize();
}

void ColorMapMarks()
{
    // Referencing the map window here makes it and loads it if it is not loaded yet.
    frmTopo& topo = Forms::Topo();
    topo.shpLook->BorderColor(static_cast<uint32_t>(gReviewColor));
    topo.shpHot->BorderColor(static_cast<uint32_t>(gSelectedColor));
    topo.shpZoomBox->BorderColor(static_cast<uint32_t>(gZoomBoxColor));
    topo.lineDirGuide->BorderColor(static_cast<uint32_t>(gDirGuideLineColor));
}

} // namespace scrivala
