#include "scene/modPropCreateObject.h"

#include "platform/AutomationObject.h"
#include "platform/Numbers.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "scene/INI.h"
#include "scene/VelkObject.h"
#include "shell/EditorState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace scrivala {

namespace {

constexpr std::string_view kSection = "Properties";
constexpr std::string_view kObjectKind = "CreateObject";

// How the value of a key is read from the exchange file.
enum class Reading {
    Text,        // the text as it is
    Number,      // the leading decimal number of the text; a blank inside ends it
    WholeNumber, // the leading decimal number, rounded to 16 bits, halves to even
    ProfileInt,  // the profile functions' 16-bit whole number
    ProfileLong, // the profile functions' 32-bit whole number
    Position,    // two numbers around the first ";"
};

// One property the grid can show: its key, how the grid shows it and how its
// value is read back.
struct Key {
    std::string_view name;
    Reading reading;
    int16_t buffer = 0;        // the read buffer of a text reading
    // The key's default, which the profile reads are given; a key the file lacks
    // is not read at all, so for the profile integers it only tells a number
    // beyond their range from one within it.
    std::string_view fallback;
    int32_t fallbackInt = 0;
    std::string (*shown)(const VelkObject&) = nullptr;
    void (*setText)(VelkObject&, const std::string&) = nullptr;
    void (*setNumber)(VelkObject&, double) = nullptr;
    void (*setWhole)(VelkObject&, int16_t) = nullptr;
};

constexpr Key makeKey(std::string_view name, Reading reading, int16_t buffer = 0, std::string_view fallback = {})
{
    Key key {};
    key.name = name;
    key.reading = reading;
    key.buffer = buffer;
    key.fallback = fallback;
    return key;
}

template <TextGet Get, TextSet Set>
constexpr Key textKey(std::string_view name, int16_t buffer, std::string_view fallback = {})
{
    Key key = makeKey(name, Reading::Text, buffer, fallback);
    key.shown = [](const VelkObject& o) { return (o.*Get)(); };
    key.setText = [](VelkObject& o, const std::string& v) { (o.*Set)(v); };
    return key;
}

template <int16_t N> constexpr Key scriptKey(std::string_view name)
{
    Key key = makeKey(name, Reading::Text, 50);
    key.shown = [](const VelkObject& o) { return o.Scripts(N); };
    key.setText = [](VelkObject& o, const std::string& v) { o.Scripts(N, v); };
    return key;
}

template <DecGet Get, DecSet Set> constexpr Key numberKey(std::string_view name, std::string_view fallback)
{
    Key key = makeKey(name, Reading::Number, 8, fallback);
    key.shown = [](const VelkObject& o) { return DecimalText((o.*Get)()); };
    key.setNumber = [](VelkObject& o, double v) { (o.*Set)(v); };
    return key;
}

template <IntGet Get, IntSet Set> constexpr Key wholeNumberKey(std::string_view name, std::string_view fallback)
{
    Key key = makeKey(name, Reading::WholeNumber, 8, fallback);
    key.shown = [](const VelkObject& o) { return std::to_string((o.*Get)()); };
    key.setWhole = [](VelkObject& o, int16_t v) { (o.*Set)(v); };
    return key;
}

template <IntGet Get, IntSet Set> constexpr Key profileIntKey(std::string_view name, int16_t fallback)
{
    Key key = makeKey(name, Reading::ProfileInt);
    key.fallbackInt = fallback;
    key.shown = [](const VelkObject& o) { return std::to_string((o.*Get)()); };
    key.setWhole = [](VelkObject& o, int16_t v) { (o.*Set)(v); };
    return key;
}

constexpr Key positionKey()
{
    Key key = makeKey("Position", Reading::Position, 20, "0;0");
    key.shown = [](const VelkObject& o) { return DecimalText(o.PosX()) + ";" + DecimalText(o.PosY()); };
    return key;
}

constexpr Key directionKey()
{
    Key key = makeKey("Direction", Reading::ProfileLong);
    key.shown = [](const VelkObject& o) { return DecimalText(o.Direction()); };
    key.setNumber = [](VelkObject& o, double v) { o.Direction(v); };
    return key;
}

// Every key, in the order in which they are read back.
constexpr std::array kKeys {
    textKey<&VelkObject::TypeName, &VelkObject::TypeName>("Type", 30),
    positionKey(),
    directionKey(),
    scriptKey<1>("Script1"),
    scriptKey<2>("Script2"),
    scriptKey<3>("Script3"),
    scriptKey<4>("Script4"),
    scriptKey<5>("Script5"),
    scriptKey<6>("Script6"),
    scriptKey<7>("Script7"),
    scriptKey<8>("Script8"),
    scriptKey<9>("Script9"),
    scriptKey<10>("Script10"),
    profileIntKey<&VelkObject::Run, &VelkObject::Run>("Run", 0),
    numberKey<&VelkObject::BatPower, &VelkObject::BatPower>("Power", "1"),
    numberKey<&VelkObject::TargetH, &VelkObject::TargetH>("Height Shift", "0"),
    textKey<&VelkObject::Pyro, &VelkObject::Pyro>("Pyro", 20, "WIN"),
    profileIntKey<&VelkObject::Trainer, &VelkObject::Trainer>("Trainer", 0),
    profileIntKey<&VelkObject::Clip, &VelkObject::Clip>("Cliping", 1),
    profileIntKey<&VelkObject::Selectable, &VelkObject::Selectable>("Selectable", 1),
    wholeNumberKey<&VelkObject::Range, &VelkObject::Range>("Range", "30"),
    numberKey<&VelkObject::Shield, &VelkObject::Shield>("Start Shield", "1"),
    numberKey<&VelkObject::MagnifyDamage, &VelkObject::MagnifyDamage>("Magnify Damage", "1"),
    wholeNumberKey<&VelkObject::ProxyActivate, &VelkObject::ProxyActivate>("Proxy Activate", "0"),
    numberKey<&VelkObject::ProxyDistance, &VelkObject::ProxyDistance>("Proxy Dist", "20"),
    profileIntKey<&VelkObject::CameraView, &VelkObject::CameraView>("Camera View", -1),
    profileIntKey<&VelkObject::CameraLock, &VelkObject::CameraLock>("Camera Lock", 0),
    profileIntKey<&VelkObject::Reset, &VelkObject::Reset>("Reset", 0),
    profileIntKey<&VelkObject::tOption, &VelkObject::tOption>("Option", 0),
    profileIntKey<&VelkObject::EggAutoValue1, &VelkObject::EggAutoValue1>("Hatch Delay", 20),
    textKey<&VelkObject::EggAutoTypeName, &VelkObject::EggAutoTypeName>("Hatch Type", 50),
    textKey<&VelkObject::EggAutoString, &VelkObject::EggAutoString>("Hatched Script", 50),
    textKey<&VelkObject::cmdLine, &VelkObject::cmdLine>("Command Line", 100),
};

const Key& keyNamed(std::string_view name)
{
    return *std::find_if(kKeys.begin(), kKeys.end(), [name](const Key& key) { return key.name == name; });
}

// The labels of the rows the grid shows for type number t, in row order.
std::vector<std::string_view> rowLabels(int16_t t)
{
    std::vector<std::string_view> rows { "Type", "Position", "Direction" };
    const auto add = [&rows](std::initializer_list<std::string_view> more) { rows.insert(rows.end(), more); };

    if (t == 2 || t == 3) {
        add({ "Run" });
    } else if (t == 6 || t == 13 || t == 34 || t == 35) {
        add({ "Power" });
    } else if (t == 20 || t == 21) {
        add({ "Height Shift" });
    } else if (t == 61) {
        add({ "Pyro" });
        return rows;
    } else if (t >= 100 && t <= 211) {
        add({ "Trainer", "Cliping", "Selectable", "Power", "Range", "Start Shield", "Magnify Damage", "Proxy Activate",
            "Proxy Dist", "Camera View", "Camera Lock", "Command Line", "Run", "Script1", "Script2", "Script3",
            "Script4", "Script5", "Script6", "Script7", "Script8", "Script9", "Script10", "Reset" });
    } else if (t >= 260 && t <= 273) {
        add({ "Proxy Activate", "Proxy Dist" });
    } else if (t == 300) {
        add({ "Option", "Range", "Start Shield" });
    } else if (t == 302) {
        add({ "Option", "Range", "Start Shield", "Command Line", "Run", "Script1" });
    } else if (t == 501) {
        add({ "Command Line", "Hatch Delay", "Hatch Type", "Hatched Script", "Run" });
    } else if (t == 500 || (t >= 502 && t <= 505)) {
        add({ "Cliping", "Command Line", "Run", "Script1", "Reset" });
    }
    // The small items, spots and the bag carry the proximity pair after their own rows.
    if (t <= 38 || t == 63)
        add({ "Proxy Activate", "Proxy Dist" });
    return rows;
}

bool validSlot(int16_t index)
{
    return index >= 0 && index <= ObjectSlots::kLastSlot;
}

enum class Presence { Absent, Empty, Filled };

// The profile functions give a lacking key its default: asked with two
// different defaults, only a lacking key answers with each of them. A buffer of
// 3 holds the empty value whole and is filled by any value of two characters or more.
Presence presence(const INI& ini, std::string_view name)
{
    if (ini.INIGetString(kSection, name, 3, "") != IniResult(""))
        return Presence::Filled;
    return ini.INIGetString(kSection, name, 3, "x") == IniResult("") ? Presence::Empty : Presence::Absent;
}

// A profile integer, or nothing for a number beyond the reading's range. The
// profile functions answer such a number, a lacking key and an empty value alike
// with the default they are offered; asked again with another default, only
// those three answer with each, and of them only the number leaves a value behind.
std::optional<int32_t> profileInteger(const INI& ini, const Key& key)
{
    const auto read = [&ini, &key](int32_t fallback) -> int32_t {
        if (key.reading == Reading::ProfileInt)
            return ini.INIGetInt(kSection, key.name, static_cast<int16_t>(fallback));
        return ini.INIGetLong(kSection, key.name, fallback);
    };
    const int32_t value = read(key.fallbackInt);
    const int32_t other = key.fallbackInt == 0 ? 1 : 0;
    if (value != key.fallbackInt || read(other) != other || presence(ini, key.name) != Presence::Filled)
        return value;
    return std::nullopt;
}

// Reads one key into the object; false, with the object unchanged, when the
// value is beyond what the property can take, or when the grid showed the row
// with a value that the file lacks.
bool applyKey(const INI& ini, const Key& key, const std::string& shownValue, VelkObject& object)
{
    // The grid records every row it shows with a value, and a row shown empty once
    // it is edited; a row it could not record it names itself. A key the file
    // lacks for a row shown with a value went behind the grid's back, so it tells
    // nothing of what the user wants: the object keeps its value.
    if (presence(ini, key.name) == Presence::Absent)
        return shownValue.empty();

    switch (key.reading) {
    case Reading::ProfileInt:
    case Reading::ProfileLong: {
        const std::optional<int32_t> v = profileInteger(ini, key);
        if (!v)
            return false;
        if (key.reading == Reading::ProfileInt)
            key.setWhole(object, static_cast<int16_t>(*v));
        else
            key.setNumber(object, static_cast<double>(*v));
        return true;
    }
    default:
        break;
    }

    const IniResult read = ini.INIGetString(kSection, key.name, key.buffer, key.fallback);
    if (read.IsError())
        return false;
    const std::string& text = read.Text();

    switch (key.reading) {
    case Reading::Text:
        key.setText(object, text);
        return true;
    case Reading::Number: {
        const double v = LeadingNumber(text);
        if (!std::isfinite(v))
            return false;
        key.setNumber(object, v);
        return true;
    }
    case Reading::WholeNumber: {
        const auto v = TryCInt(LeadingNumber(text));
        if (!v)
            return false;
        key.setWhole(object, *v);
        return true;
    }
    case Reading::Position: {
        const auto split = text.find(';');
        if (split == std::string::npos)
            return false;
        const double x = LeadingNumber(std::string_view(text).substr(0, split + 1));
        const double y = LeadingNumber(std::string_view(text).substr(split + 1));
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        object.PosX(x);
        object.PosY(y);
        return true;
    }
    default:
        return true;
    }
}

} // namespace

std::vector<PropRow> CreateObjectRows(const VelkObject& object)
{
    std::vector<PropRow> rows;
    for (const std::string_view label : rowLabels(object.TypeNum()))
        rows.push_back({ std::string(label), keyNamed(label).shown(object) });
    return rows;
}

std::string PropMainFile()
{
    return gPropMainFile;
}

void ShowCreateObjectProps(const AutomationObject& PropMain, int16_t Index)
{
    if (!PropMain || !validSlot(Index))
        return;
    const std::vector<PropRow> rows = CreateObjectRows(gObjects(Index));
    // Until the grid holds the object whole, it shows none that Update Object or
    // Delete Object could act on.
    gShownObject = 0;

    PropMain.Call(dispidResetProps);
    PropMain.Call(dispidSetINI, { PropMainFile(), std::string(kObjectKind), std::to_string(Index) });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PropMain.Call(dispidLoadData,
            { rows[i].Label, static_cast<int16_t>(i), rows[i].Value, int16_t { 0 }, int16_t { ptText } });
    }
    PropMain.Call(dispidUpdateProps);
    PropMain.Call(dispidSetScroler);
    gShownObject = Index;
}

void EmptyCreateObjectProps(const AutomationObject& PropMain)
{
    gShownObject = 0;
    if (PropMain)
        PropMain.Call(dispidResetProps);
}

std::vector<std::string> UnrecordedCreateObjectRows(const AutomationObject& PropMain)
{
    std::vector<std::string> rows;
    if (!PropMain)
        return rows;
    const std::string names = PropMain.Call(dispidUnrecordedRows).ToText();
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = std::min(names.find('\0', start), names.size());
        rows.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

std::vector<std::string> ApplyCreateObjectProps(int16_t Index, const std::vector<std::string>& unrecorded)
{
    std::vector<std::string> refused;
    if (!validSlot(Index))
        return refused;
    VelkObject& object = gObjects(Index);
    // The rows the grid shows are those it was filled with for this object; they
    // follow from the object's type and values, which nothing but this changes
    // while the grid shows the object.
    const std::vector<PropRow> shown = CreateObjectRows(object);

    INI ini;
    ini.FileName(PropMainFile());
    for (const Key& key : kKeys) {
        const auto row =
            std::find_if(shown.begin(), shown.end(), [&key](const PropRow& r) { return r.Label == key.name; });
        if (row == shown.end())
            continue;
        // Whatever the file holds under the key, it is not what the row shows.
        if (std::find(unrecorded.begin(), unrecorded.end(), key.name) != unrecorded.end()) {
            refused.emplace_back(key.name);
            continue;
        }
        if (!applyKey(ini, key, row->Value, object))
            refused.emplace_back(key.name);
    }
    return refused;
}

} // namespace scrivala
