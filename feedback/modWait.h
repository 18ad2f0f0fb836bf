#pragma once

namespace scrivala {

// Returns once more than `sngSeconds` have passed on a clock that never goes back
// (a pause over midnight or a change of the system time ends on time), processing
// window events meanwhile: timers, arriving data and button clicks run inside the
// pause. A negative or non-finite pause processes the pending events once.
void Wait(float sngSeconds);

} // namespace scrivala
