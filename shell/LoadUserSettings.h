#pragma once

namespace scrivala {

// Reads the user settings (ReadUserSettings), colours the map window's overlay
// marks with them, which loads the map window at start-up, and switches the
// object palettes to the chosen icon size. Run once, by the main window's load step.
void LoadUserSettings();

// Gives the map window's overlay marks the colours of the settings globals.
void ColorMapMarks();

} // namespace scrivala
