#include "shell/modSceneCommands.h"

#include "scene/INI.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/EditorState.h"

#include <string_view>

namespace scrivala {

namespace {

constexpr std::string_view kObjectKeyword = "CreateObject";

void CopyObject(const VelkObject& from, VelkObject& to)
{
    for (int16_t j = 0; j < VelkObject::kListCount; ++j)
        to.List(j, from.List(j));
}

} // namespace

std::optional<int16_t> GridObjectIndex()
{
    INI exchange;
    exchange.FileName(PropMainFile());
    if (exchange.INIGetString("FileData", "ClassType", 20, "").Text() != kObjectKeyword)
        return std::nullopt;
    return exchange.INIGetInt("FileData", "ClassIndex", 0);
}

bool DeleteSceneObject(int16_t index)
{
    if (index < 1 || index > gObjCount)
        return false;
    for (int16_t i = index; i < gObjCount; ++i)
        CopyObject(gObjects(static_cast<int16_t>(i + 1)), gObjects(i));
    if (gObjCount < ObjectSlots::kLastSlot)
        CopyObject(gObjects(static_cast<int16_t>(gObjCount + 1)), gObjects(gObjCount));
    else
        CopyObject(VelkObject(), gObjects(gObjCount));
    --gObjCount;
    return true;
}

std::string BuildScript()
{
    std::string script;
    for (int16_t i = 1; i <= gObjCount; ++i) {
        script += gObjects(i).BuildLine();
        script += "\r\n";
    }
    return script;
}

SceneLoad AppendSceneObjects(const std::vector<std::string>& lines)
{
    SceneLoad load;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (!lines[n].starts_with(kObjectKeyword))
            continue;
        if (gObjCount >= ObjectSlots::kLastSlot) {
            load.fullAtLine = n + 1;
            break;
        }
        ++gObjCount;
        gObjects(gObjCount).InterprutLine(lines[n]);
        ++load.added;
    }
    return load;
}

} // namespace scrivala
