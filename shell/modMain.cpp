#include "shell/modMain.h"

#include "mapview/frmTopo.h"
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
    step([] { Forms::Main().Show(); });
    step([] { Forms::Topo().Show(); });
    step([] { Forms::Tip().Show(); });
}

} // namespace scrivala
