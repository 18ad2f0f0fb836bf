// Loads arbitrary bytes as a scene file into a scene that already holds some
// objects (the first byte says how many), deletes one object (the second byte
// says which) and builds the script. The object list must never pass 500, the
// objects already there must stay, and the script must hold one line per
// object. Any difference, crash or sanitizer report fails.

#include "platform/TextLines.h"
#include "scene/VelkObject.h"
#include "shell/EditorState.h"
#include "shell/modSceneCommands.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace scrivala;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

std::size_t countLines(const std::string& script)
{
    std::size_t lines = 0;
    for (std::size_t at = script.find("\r\n"); at != std::string::npos; at = script.find("\r\n", at + 2))
        ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const auto present = static_cast<int16_t>(data[0] * 2 > ObjectSlots::kLastSlot ? ObjectSlots::kLastSlot : data[0] * 2);
    const auto deleted = static_cast<int16_t>(data[1] * 2);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    gObjCount = present;
    const std::string firstBefore = present > 0 ? gObjects(1).BuildLine() : std::string();
    const SceneLoad load = AppendSceneObjects(SplitTextLines(text));

    check(gObjCount == present + load.added);
    check(gObjCount <= ObjectSlots::kLastSlot);
    check(!load.fullAtLine || gObjCount == ObjectSlots::kLastSlot);
    if (present > 0)
        check(gObjects(1).BuildLine() == firstBefore);

    const int16_t before = gObjCount;
    const bool removed = DeleteSceneObject(deleted);
    check(removed == (deleted >= 1 && deleted <= before));
    check(gObjCount == (removed ? before - 1 : before));

    const std::string script = BuildScript();
    check(countLines(script) == static_cast<std::size_t>(gObjCount));
    check(script.empty() || script.starts_with("CreateObject"));

    ResetEditorState();
    return 0;
}
