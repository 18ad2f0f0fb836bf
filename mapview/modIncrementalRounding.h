#pragma once

namespace scrivala {

// value snapped to the nearest multiple of increment, a value halfway between
// two going to the upper one. Increments up to 0.5 count their multiples from
// every whole number (2.9 with 0.35 gives 3.05), larger ones from 0. An
// increment of 0, an infinite one or NaN has no multiples to snap to: the value
// comes back unchanged.
double IncrementalRound(double value, double increment);

} // namespace scrivala
