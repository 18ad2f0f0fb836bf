/*
 * Keeps the 501 object slots. operator() makes a slot's object with its defaults on first access
 * and keeps it until Clear empties every slot; Holds tests a slot without making anything.
 */
#include "shell/ObjectSlots.h"

#include "scene/VelkObject.h"

#include <stdexcept>
#include <string>

namespace scrivala {

ObjectSlots::ObjectSlots() = default;
ObjectSlots::~ObjectSlots() = default;

VelkObject& ObjectSlots::operator()(int16_t index)
{
    // The range is checked before the array is indexed, so no index outside it is ever read.
    if (index < 0 || index > kLastSlot)
        throw std::out_of_range("Subscript out of range: object slot " + std::to_string(index));
    auto& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot)
        slot = std::make_unique<VelkObject>();
    return *slot;
}

bool ObjectSlots::Holds(int16_t index) const
{
    return index >= 0 && index <= kLastSlot && slots_[static_cast<std::size_t>(index)] != nullptr;
}

void ObjectSlots::Clear()
{
    for (auto& slot : slots_)
        slot.reset();
}

} // namespace scrivala
