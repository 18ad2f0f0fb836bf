#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace scrivala {

class VelkObject;

// The 501 object slots, 0 to 500. Slot 0 is the palette template; slots 1 to
// gObjCount are the scene's objects in script order. A slot's object is made with
// its defaults the first time the slot is touched and is kept, never replaced,
// while the program runs, so a slot above gObjCount may still hold an object
// from earlier.
class ObjectSlots {
public:
    static constexpr int16_t kLastSlot = 500;

    ObjectSlots();
    ~ObjectSlots();
    ObjectSlots(const ObjectSlots&) = delete;
    ObjectSlots& operator=(const ObjectSlots&) = delete;

    // The object of slot `index`; throws std::out_of_range outside 0 to 500.
    VelkObject& operator()(int16_t index);

    // Whether the slot has been touched yet.
    bool Holds(int16_t index) const;

    // Empties every slot; the state of a fresh start, for tests.
    void Clear();

private:
    std::array<std::unique_ptr<VelkObject>, kLastSlot + 1> slots_;
};

} // namespace scrivala
