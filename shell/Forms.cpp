#include "shell/Forms.h"

#include "feedback/frmFeedback.h"
#include "feedback/frmSubmitionStat.h"
#include "mapview/frmMiniMap.h"
#include "mapview/frmTopo.h"
#include "shell/frmMain.h"
#include "shell/frmOptions.h"
#include "shell/frmTip.h"

#include <QPointer>

namespace scrivala {

namespace {

// Guarded pointers: a document window goes with the main window that holds it.
QPointer<frmMain> gMain;
QPointer<frmTopo> gTopo;
QPointer<frmTip> gTip;
QPointer<frmOptions> gOptions;
QPointer<frmFeedback> gFeedback;
QPointer<frmSubmitionStat> gSubmitionStat;
QPointer<frmMiniMap> gMiniMap;

} // namespace

// The main window is registered before its load step runs, because that step
// (through the settings) references the map window, which lives in it.
frmMain& Forms::Main()
{
    if (!gMain)
        gMain = new frmMain();
    gMain->Load();
    return *gMain;
}

frmTopo& Forms::Topo()
{
    if (!gTopo)
        gTopo = new frmTopo();
    if (!gTopo->IsLoaded()) {
        Main().AddDocument(*gTopo);
        gTopo->Load();
    }
    return *gTopo;
}

frmTip& Forms::Tip()
{
    if (!gTip)
        gTip = new frmTip();
    gTip->Load();
    return *gTip;
}

frmOptions& Forms::Options()
{
    if (!gOptions)
        gOptions = new frmOptions();
    gOptions->Load();
    return *gOptions;
}

frmFeedback& Forms::Feedback()
{
    if (!gFeedback)
        gFeedback = new frmFeedback();
    gFeedback->Load();
    return *gFeedback;
}

frmSubmitionStat& Forms::SubmitionStat()
{
    if (!gSubmitionStat)
        gSubmitionStat = new frmSubmitionStat();
    gSubmitionStat->Load();
    return *gSubmitionStat;
}

frmFeedback* Forms::ExistingFeedback()
{
    return gFeedback.data();
}

frmSubmitionStat* Forms::ExistingSubmitionStat()
{
    return gSubmitionStat.data();
}

frmMiniMap& Forms::MiniMap()
{
    if (!gMiniMap)
        gMiniMap = new frmMiniMap();
    return *gMiniMap;
}

void Forms::DestroyAll()
{
    delete gOptions.data();
    delete gSubmitionStat.data();
    delete gFeedback.data();
    delete gMiniMap.data();
    delete gTip.data();
    delete gMain.data();
    delete gTopo.data();
}

} // namespace scrivala
