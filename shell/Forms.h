#pragma once

namespace scrivala {

class frmCurrentItem;
class frmMain;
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
    static frmCurrentItem& CurrentItem();

    // Deletes every window; at the end of the program, and between tests.
    static void DestroyAll();
};

} // namespace scrivala
