#pragma once

// The property table of one grid control: 51 entries, each a name, a value kind
// as text ("1" text, "2" list, "3" file) and ten text slots: values or list
// items in slots 0 to 8, the list position a list row preselects in slot 9.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace scrivala {

class PropertyTable {
public:
    static constexpr int16_t kEntries = 51;
    static constexpr int16_t kValueSlots = 9;
    static constexpr int16_t kHotSlot = 9;

    // Reads and writes throw ComError "Subscript out of range" for an entry or slot outside the table.
    const std::string& PropNames(int e) const;
    const std::string& PropTypes(int e) const;
    const std::string& PropLists(int e, int slot) const;
    void PropLists(int e, int slot, std::string value);

    // Stores one slot of one entry and the entry's name, kind and hot index. An
    // Index outside 0 to 50 stores nothing; a subIndex outside 0 to 8 stores the
    // name only; both throw the subscript error.
    void LoadData(const std::string& Name, int16_t Index, const std::string& List, int16_t subIndex, int16_t PropType,
                  const std::optional<std::string>& HotCboIndex);

    void Clear();

    // The index of the first entry without a name; kEntries when every entry has one.
    int16_t FirstUnnamed() const;

private:
    struct Entry {
        std::string name;
        std::string type;
        std::array<std::string, kValueSlots + 1> lists;
    };

    static void checkEntry(int e);
    static void checkSlot(int slot, int slots);

    std::array<Entry, kEntries> mEntries;
};

} // namespace scrivala
