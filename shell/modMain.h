#pragma once

namespace scrivala {

// Starts the editor: shows the main window (whose load step reads the settings and
// loads the map window), then the map window, then the tip of the day. Each step
// stands on its own; one that fails is passed over and the next one runs.
void Main();

} // namespace scrivala
