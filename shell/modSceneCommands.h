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

// Makes this editor's exchange file with its property grid: a fresh, empty,
// private file in the first of `folders` that takes one, kept in gPropMainFile.
// Returns empty, or why no folder took the file (gPropMainFile then stays empty).
std::string OpenPropMainFile(const std::vector<std::string>& folders);
// Removes the exchange file made by OpenPropMainFile, if any, and forgets it.
void ClosePropMainFile();

// The object the property grid shows: the slot the editor last showed in it;
// nothing while it shows none.
std::optional<int16_t> GridObjectIndex();

// Whether the exchange file records, as the grid writes it when it is given an
// object, that the grid shows the scene object in slot `index` ("ClassType"
// exactly "CreateObject", "ClassIndex" that slot).
bool ExchangeFileShows(int16_t index);

// Why the exchange file could not have been written, as far as can be told
// afterwards without writing it: the error of reading it, of writing it (a file
// or folder that may not be written, a read-only disk), a full disk; or a
// sentence saying the file does not hold what the grid was given.
std::string ExchangeFileProblem();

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
