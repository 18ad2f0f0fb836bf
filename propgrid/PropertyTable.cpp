/*
 * Bounds-checked access to a fixed table of entries. Every reader and writer first passes the
 * entry index through checkEntry and any slot index through checkSlot, and these throw the
 * subscript error before anything is read or changed. LoadData fills one entry slot by slot as
 * values arrive, Clear empties every entry, and FirstUnnamed finds the first entry still unused.
 */
#include "propgrid/PropertyTable.h"

#include "platform/ComError.h"
#include "platform/Numbers.h"

namespace scrivala {

void PropertyTable::checkEntry(int e)
{
    if (e < 0 || e >= kEntries)
        throw ComError::SubscriptOutOfRange();
}

void PropertyTable::checkSlot(int slot, int slots)
{
    if (slot < 0 || slot >= slots)
        throw ComError::SubscriptOutOfRange();
}

const std::string& PropertyTable::PropNames(int e) const
{
    checkEntry(e);
    return mEntries[static_cast<std::size_t>(e)].name;
}

const std::string& PropertyTable::PropTypes(int e) const
{
    checkEntry(e);
    return mEntries[static_cast<std::size_t>(e)].type;
}

const std::string& PropertyTable::PropLists(int e, int slot) const
{
    checkEntry(e);
    // The accessors reach all ten slots, the hot slot included, while LoadData checks against
    // kValueSlots and so reaches only the nine value slots.
    checkSlot(slot, kValueSlots + 1);
    return mEntries[static_cast<std::size_t>(e)].lists[static_cast<std::size_t>(slot)];
}

void PropertyTable::PropLists(int e, int slot, std::string value)
{
    checkEntry(e);
    checkSlot(slot, kValueSlots + 1);
    mEntries[static_cast<std::size_t>(e)].lists[static_cast<std::size_t>(slot)] = std::move(value);
}

void PropertyTable::LoadData(const std::string& Name, int16_t Index, const std::string& List, int16_t subIndex,
                             int16_t PropType, const std::optional<std::string>& HotCboIndex)
{
    checkEntry(Index);
    Entry& entry = mEntries[static_cast<std::size_t>(Index)];
    entry.name = Name;
    checkSlot(subIndex, kValueSlots);
    entry.lists[static_cast<std::size_t>(subIndex)] = List;
    entry.lists[kHotSlot] = DecimalText(Val(HotCboIndex.value_or("")));
    // The kind is kept as decimal text, so a PropType of 2 reads back through PropTypes as "2".
    entry.type = std::to_string(PropType);
}

void PropertyTable::Clear()
{
    for (auto& entry : mEntries) {
        entry.name.clear();
        entry.type.clear();
        for (auto& slot : entry.lists)
            slot.clear();
    }
}

int16_t PropertyTable::FirstUnnamed() const
{
    // With entries 0 and 1 named and entry 2 empty, the scan stops at 2; named entries behind it
    // do not matter.
    for (int16_t e = 0; e < kEntries; ++e)
        if (mEntries[static_cast<std::size_t>(e)].name.empty())
            return e;
    return kEntries;
}

} // namespace scrivala
