#pragma once

#include <functional>

namespace scrivala {

// Ends the program at once: the event loop is left whatever windows are open,
// nothing is asked and nothing is saved.
void EndProgram();

// Replaces what EndProgram does (tests record the call instead of leaving their
// event loop); an empty function brings back the real end.
void SetEndProgramHandler(std::function<void()> handler);

} // namespace scrivala
