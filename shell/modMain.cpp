#include "shell/modMain.h"

#include "mapview/frmTopo.h"
#include "platform/ComponentLoader.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "shell/Forms.h"
#include "shell/frmMain.h"
#include "shell/frmTip.h"

#include <exception>
#include <functional>

namespace scrivala {

namespace {

void step(const std::function<void()>& show)
{
    try {
        show();
    } catch (const std::exception&) {
        // Start-up goes on with the next window whatever kept this one from showing.
    }
}

} // namespace

void Main()
{
    // The grid library is tried in a process of its own before it is loaded (a
    // damaged one would end the editor in the loader); the trial runs while the
    // main window is built, so that the start-up hardly waits for it.
    ComponentLoader().TryAhead(kPlovikPropertiesProgId);
    step([] { Forms::Main().Show(); });
    step([] { Forms::Topo().Show(); });
    step([] { Forms::Tip().Show(); });
}

} // namespace scrivala
