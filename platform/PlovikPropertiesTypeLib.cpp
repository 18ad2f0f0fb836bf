/*
 * Builds the type library description of the property grid control. It has a dual, hidden default
 * interface listing each method and property accessor with its dispatch identifier, parameters and
 * result type, and a hidden source interface with no members. One class ties the two interfaces
 * together under the ProgID. PropertiesTypeLib keeps the description in a function-local static,
 * built on first use and shared after that. PlovikPropertiesInterface relies on the default
 * interface being the first entry.
 */
#include "platform/PlovikPropertiesTypeLib.h"

namespace scrivala {

namespace {

constexpr std::string_view kBackColorHelp = "Returns/sets the background color used to display text and graphics in an object.";

TypeLibInfo makeTypeLib()
{
    using K = InvokeKind;
    using T = VarType;
    InterfaceInfo grid{"_PlovikProperties", kIidPlovikProperties, kInterfaceDual | kInterfaceHidden, {}};
    // Each accessor pair shares one dispatch identifier and differs only in invoke kind. The put
    // form takes the new value and returns Empty.
    grid.members = {
        {"SetINI", dispidSetINI, K::Method,
         {{"IniFile", T::Text}, {"ObjectType", T::Text}, {"ObjectIndex", T::Text}}, T::Empty, {}},
        {"ResetProps", dispidResetProps, K::Method, {}, T::Empty, {}},
        {"SetScroler", dispidSetScroler, K::Method, {}, T::Empty, {}},
        {"UpdateProps", dispidUpdateProps, K::Method, {}, T::Empty, {}},
        {"LoadData", dispidLoadData, K::Method,
         {{"Name", T::Text, true},
          {"Index", T::Int16, true},
          {"List", T::Text, true},
          {"subIndex", T::Int16, true},
          {"PropType", T::Int16, true},
          {"HotCboIndex", T::Text, true, true}},
         T::Int16, {}},
        {"UnrecordedRows", dispidUnrecordedRows, K::Method, {}, T::Text, {}},
        {"TitalBackColor", dispidTitalBackColor, K::PropertyGet, {}, T::Int32, kBackColorHelp},
        {"TitalBackColor", dispidTitalBackColor, K::PropertyPut, {{"New_TitalBackColor", T::Int32}}, T::Empty,
         kBackColorHelp},
        {"ValueBackColor", dispidValueBackColor, K::PropertyGet, {}, T::Int32, {}},
        {"ValueBackColor", dispidValueBackColor, K::PropertyPut, {{"New_ValueBackColor", T::Int32}}, T::Empty, {}},
    };
    InterfaceInfo events{"__PlovikProperties", kDiidPlovikPropertiesEvents, kInterfaceHidden | kInterfaceSource, {}};

    TypeLibInfo lib{"Properties", kLibidProperties, 4, 0, "Properties", 1033, {}, {}};
    lib.interfaces = {std::move(grid), std::move(events)};
    // The class entry names both interfaces by their identifiers, so it must stay in step with the
    // two interface entries above.
    lib.classes = {{"PlovikProperties", kClsidPlovikProperties, kPlovikPropertiesProgId, true, kIidPlovikProperties,
                    kDiidPlovikPropertiesEvents}};
    return lib;
}

} // namespace

const TypeLibInfo& PropertiesTypeLib()
{
    static const TypeLibInfo lib = makeTypeLib();
    return lib;
}

const InterfaceInfo& PlovikPropertiesInterface()
{
    return PropertiesTypeLib().interfaces.front();
}

} // namespace scrivala
