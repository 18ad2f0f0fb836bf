#pragma once

namespace scrivala {

class frmCurrentItem;
class frmFeedback;
class frmMain;
class frmOptions;
class frmMiniMap;
class frmSubmitionStat;
class frmTip;
class frmTopo;

// The editor's windows. Each has one instance, made at its first reference and
// loaded (its load step run) whenever it is referenced while not loaded, like the
// first time or after the window was closed. Document windows are placed in the
// main window's client area as they are made. Windows call each other only
// through these accessors, so no window holds a pointer to another.
class Forms {
public:
    static frmMain& Main();
    static frmTopo& Topo();
    static frmTip& Tip();
    static frmOptions& Options();
    static frmFeedback& Feedback();
    static frmSubmitionStat& SubmitionStat();

    // The window when it has been made, loaded or not; these neither make nor load it.
    static frmFeedback* ExistingFeedback();
    static frmSubmitionStat* ExistingSubmitionStat();

    // The mini map lives until the end: closing it only hides it.
    static frmMiniMap& MiniMap();
    // Closing the current-item window unloads it; the next reference loads it, empty.
    static frmCurrentItem& CurrentItem();

    // Deletes every window; at the end of the program, and between tests.
    static void DestroyAll();
};

} // namespace scrivala
