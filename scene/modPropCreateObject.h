#pragma once

// The bridge between a scene object and the main window's property grid: it
// fills the grid with one object's properties, and applies what the user edited
// there, which the grid records in the exchange file, back to the object.

#include <cstdint>
#include <string>
#include <vector>

namespace scrivala {

class AutomationObject;
class VelkObject;

// One row of the grid: its label, which is also the key under which the grid
// records the row in the exchange file, and its value text.
struct PropRow {
    std::string Label;
    std::string Value;

    bool operator==(const PropRow&) const = default;
};

// The rows the grid shows for the object, in row order: "Type", "Position",
// "Direction", then the options its type carries. Numbers are written with "."
// as decimal point whatever the user's locale.
std::vector<PropRow> CreateObjectRows(const VelkObject& object);

// This editor's exchange file with its grid (gPropMainFile).
std::string PropMainFile();

// Empties the grid PropMain, names the exchange file and the object ("CreateObject"
// and Index) and shows the rows of the object in slot Index of gObjects; from
// then on gShownObject is Index. An index outside 0 to 500, or a grid that could
// not be created, leaves everything as it is. A failing member of the grid
// throws ComError, and the grid then counts as showing no object.
void ShowCreateObjectProps(const AutomationObject& PropMain, int16_t Index);

// Empties the grid PropMain (when there is one); it shows no object from then on.
// A failing member of the grid throws ComError.
void EmptyCreateObjectProps(const AutomationObject& PropMain);

// The rows of the grid PropMain whose last value its exchange file did not take
// since it was given the object: the grid knows them, the file cannot tell them
// (a row shown empty has no key either way). A failing member of the grid
// throws ComError.
std::vector<std::string> UnrecordedCreateObjectRows(const AutomationObject& PropMain);

// Sets the object in slot Index from section "Properties" of the exchange file.
// Only the properties the grid shows for the object's type are set, so options
// the grid did not show keep their values. Returns the keys whose values the
// object cannot take (a text too long for its key, a whole number or profile
// integer beyond its 16 or 32 bits, a number beyond the 64-bit range, a position
// without ";"), the rows named in `unrecorded` (the grid could not record them;
// see UnrecordedCreateObjectRows) and the rows shown with a value whose key the
// file lacks; those properties keep their values. A row shown empty and never
// edited has no key and keeps its value silently. An index outside 0 to 500
// changes nothing.
std::vector<std::string> ApplyCreateObjectProps(int16_t Index, const std::vector<std::string>& unrecorded = {});

} // namespace scrivala
