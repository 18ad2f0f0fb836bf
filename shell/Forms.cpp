#include "shell/Forms.h"

#include "mapview/frmCurrentItem.h"
#include "mapview/frmTopo.h"
#include "shell/frmMain.h"
#include "shell/frmTip.h"

#include <QPointer>

namespace scrivala {

namespace {

// Guarded pointers: a document window goes with the main window that holds it.
QPointer<frmMain> gMain;
QPointer<frmTopo> gTopo;
QPointer<frmTip> gTip;
QPointer<frmCurrentItem> gCurrentItem;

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

frmCurrentItem& Forms::CurrentItem()
{
    if (!gCurrentItem)
        gCurrentItem = new frmCurrentItem();
    return *gCurrentItem;
}

void Forms::DestroyAll()
{
    delete gCurrentItem.data();
    delete gTip.data();
    delete gMain.data();
    delete gTopo.data();
}

} // namespace scrivala
