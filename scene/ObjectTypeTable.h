#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace scrivala {

// One placeable object type: its type number, the keyword that names it behind
// "type=" in a scene line, and the radius of its footprint in metres.
struct ObjectType {
    int16_t number;
    std::string_view keyword;
    float radius;
};

// The fixed table of the 138 object types, with slots for the type numbers
// 0 to 1000. Slot 0 stands for "no type": no keyword and radius 0; every other
// number without an entry has neither keyword nor radius.
//
// A lookup that has no answer is refused by returning nothing: TypeNumToName for
// a number outside 0 to 1000, TypeNumToRadi for such a number and for a number
// from 1 to 1000 without an entry. Callers decide what a refusal means for them.
class ObjectTypeTable {
public:
    static constexpr int16_t kLastSlot = 1000;
    static constexpr std::size_t kEntryCount = 138;

    // The entries, in ascending type number.
    static std::span<const ObjectType> Entries();

    // The keyword of slot n, empty for a slot without entry; nothing outside 0 to 1000.
    static std::optional<std::string> TypeNumToName(int16_t n);
    // The type number whose keyword equals s exactly (case and every blank count); 0 when none does.
    static int16_t TypeNameToNum(std::string_view s);
    // The radius of slot n: the entry's radius or 0 for slot 0; nothing for any other number.
    static std::optional<float> TypeNumToRadi(int16_t n);
};

} // namespace scrivala
