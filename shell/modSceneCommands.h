#pragma once

// The commands that act on the whole scene, on the shared editor state: what
// Delete Object, Update Object, Build Script and Load Scene File do to the
// objects, without their windows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scrivala {

// The object the property grid shows, as the grid's exchange file records it:
// its slot when the grid shows a scene object ("ClassType" exactly
// "CreateObject"), 0 when the file gives no 16-bit "ClassIndex". Nothing when
// the grid shows no scene object.
std::optional<int16_t> GridObjectIndex();

// Removes object `index` from the scene: the objects behind it move down one
// slot, copied through their 37 text slots, and the slot that falls free takes
// what the slot after the scene holds. When the scene fills all 500 slots there
// is no slot after it, and slot 500 takes the values of a new object. An index
// outside 1 to gObjCount changes nothing and gives false.
bool DeleteSceneObject(int16_t index);

// The scene's script: the CreateObject line of each object 1 to gObjCount,
// each followed by CR LF.
std::string BuildScript();

struct SceneLoad {
    // Objects appended to the scene.
    int16_t added = 0;
    // The number (from 1) of the line that found the object list full; nothing
    // when every object line found room.
    std::optional<std::size_t> fullAtLine;
};

// Appends an object after the scene for every line that begins with
// "CreateObject" (case-sensitive, nothing before it), in order; every other
// line is skipped. The object takes the next slot with what it holds and reads
// the line into it. The first object line that finds all 500 slots taken ends
// the load; the objects appended before it stay.
SceneLoad AppendSceneObjects(const std::vector<std::string>& lines);

} // namespace scrivala
