#include "shell/Forms.h"

#include "feedback/frmFeedback.h"
#include "feedback/frmSubmitionStat.h"
#include "mapview/frmCurrentItem.h"
#include "mapview/frmMiniMap.h"
#include "mapview/frmTopo.h"
#include "shell/frmMain.h"
#include "shell/frmOptions.h"
#include "shell/frmTip.h"

#include <QPointer>

namespace scrivala {

namespace {

QPointer<frmMain> gMain;
QPointer<frmTopo> gTopo;
QPointer<frmTip> gTip;
QPointer<frmOptions> gOptions;
QPointer<frmFeedback> gFeedback;
QPointer<frmSubmitionStat> gSubmitionStat;
QPointer<frmMiniMap> gMiniMap;
QPointer<frmCurrentItem> gCurrentItem;

template <typename Form>
Form& made(QPointer<Form>& form)
{
    if (!form)
        form = new Form();
    return *form;
}

// Made at the first reference, loaded whenever referenced while not loaded.
template <typename Form>
Form& loaded(QPointer<Form>& form)
{
    made(form).Load();
    return *form;
}

} // namespace

// The main window is registered before its load step runs, because that step
// (through the settings) references the map window, which lives in it.
frmMain& Forms::Main()
{
    return loaded(gMain);
}

frmTopo& Forms::Topo()
{
    frmTopo& topo = made(gTopo);
    if (!topo.IsLoaded()) {
        Main().AddDocument(topo);
        topo.Load();
    }
    return topo;
}

frmTip& Forms::Tip()
{
    return loaded(gTip);
}

frmOptions& Forms::Options()
{
    return loaded(gOptions);
}

frmFeedback& Forms::Feedback()
{
    return loaded(gFeedback);
}

frmSubmitionStat& Forms::SubmitionStat()
{
    return loaded(gSubmitionStat);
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
    return made(gMiniMap);
}

// The Show tick of the Window menu records whether the window is shown, so
// closing the window clears it.
frmCurrentItem& Forms::CurrentItem()
{
    if (!gCurrentItem) {
        made(gCurrentItem);
        QObject::connect(gCurrentItem.data(), &frmCurrentItem::Closed, gCurrentItem.data(),
            [] { Main().mnuSCIShow->setChecked(false); });
    }
    return loaded(gCurrentItem);
}

void Forms::DestroyAll()
{
    delete gCurrentItem.data();
    delete gOptions.data();
    delete gSubmitionStat.data();
    delete gFeedback.data();
    delete gMiniMap.data();
    delete gTip.data();
    delete gMain.data();
    delete gTopo.data();
}

} // namespace scrivala
