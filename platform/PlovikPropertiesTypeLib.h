#pragma once

// What the editor and the property grid library agree on: the grid control's
// class, ProgID, interfaces and the dispatch identifiers of its members. Both
// sides include this header; neither links the other.

#include "platform/Guid.h"
#include "platform/TypeInfo.h"

#include <cstdint>
#include <string_view>

namespace scrivala {

enum PlovikPropertiesDispId : DispId {
    dispidValueBackColor = 0x68030000,
    dispidTitalBackColor = 0x68030001,
    dispidSetINI = 0x60030002,
    dispidResetProps = 0x60030003,
    dispidSetScroler = 0x60030004,
    dispidUpdateProps = 0x60030005,
    dispidLoadData = 0x60030006,
    dispidUnrecordedRows = 0x60030007,
};

// The value kinds a LoadData call gives an entry (its PropType).
enum PlovikPropType : int16_t {
    ptText = 1, // plain text
    ptList = 2, // a choice from a list
    ptFile = 3, // a file name with a "..." button
};

inline constexpr std::string_view kPlovikPropertiesProgId = "Properties.PlovikProperties";

// Type library "Properties".
inline constexpr Guid kLibidProperties{0x31E3242E, 0x4810, 0x4721, {0xB6, 0x95, 0x67, 0xDB, 0xA6, 0x80, 0x3F, 0x94}};
// _PlovikProperties, the control's default interface.
inline constexpr Guid kIidPlovikProperties{
    0x3C22EBC3, 0x344F, 0x4278, {0xA9, 0xB5, 0xB1, 0x1A, 0x60, 0x41, 0x5B, 0x79}};
// __PlovikProperties, its event interface (it has no events).
inline constexpr Guid kDiidPlovikPropertiesEvents{
    0x56338F4B, 0x77F2, 0x4C45, {0x86, 0xB2, 0x06, 0xAF, 0x0C, 0xEA, 0xE4, 0xF9}};
// The class PlovikProperties.
inline constexpr Guid kClsidPlovikProperties{
    0x54E05B25, 0x3274, 0x476D, {0xB0, 0xFB, 0x73, 0x08, 0xD4, 0x5A, 0xA0, 0xBD}};

const TypeLibInfo& PropertiesTypeLib();
const InterfaceInfo& PlovikPropertiesInterface();

} // namespace scrivala
