// Feeds arbitrary bytes as the property grid's exchange file to the bridge that
// applies it to an object of each kind of type, and checks what Update Object
// relies on: nothing fails, only keys of shown rows are refused and they keep
// their values, a row shown with a value that the file lacks is refused, and a
// missing "Type" or "Position" takes neither away.

#include "scene/INI.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/EditorState.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace scrivala;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string& scratchFolder()
{
    static const std::string path = [] {
        std::string name = (std::filesystem::temp_directory_path() / "scrivala-fuzz-applyprops-XXXXXX").string();
        check(::mkdtemp(name.data()) != nullptr);
        return name;
    }();
    return path;
}

// One type of each group of grid rows.
constexpr std::string_view kTypes[] = { "Portico", "PowerStation", "Target1", "PowerCell", "Firework", "Bag",
    "Derrick", "WheeledShooter", "RedFlag", "Me", "Tech", "AlienEgg", "AlienAnt", "Tree0", "Unknown" };

bool keyPresent(const INI& ini, std::string_view key)
{
    return !(ini.INIGetString("Properties", key, 3, "") == IniResult("")
        && ini.INIGetString("Properties", key, 3, "x") == IniResult("x"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    gPropMainFile = scratchFolder() + "/PropMain.ini";
    const std::string file = PropMainFile();
    FILE* out = std::fopen(file.c_str(), "wb");
    check(out != nullptr);
    check(std::fwrite(data + 1, 1, size - 1, out) == size - 1);
    std::fclose(out);

    VelkObject& object = gObjects(1);
    object.ResetAll();
    object.TypeName(std::string(kTypes[data[0] % std::size(kTypes)]));
    object.PosX(-12.5);
    object.PosY(33);
    // Values a scene line can give that the exchange file cannot hold.
    object.Scripts(1, "one\ntwo.txt");
    object.cmdLine("1\n2");
    object.EggAutoString("x\ry.txt");
    const std::string type = object.TypeName();
    const std::vector<PropRow> shown = CreateObjectRows(object);
    const auto rowOf = [](const std::vector<PropRow>& rows, std::string_view label) {
        return std::find_if(rows.begin(), rows.end(), [label](const PropRow& row) { return row.Label == label; });
    };

    const std::vector<std::string> refused = ApplyCreateObjectProps(1);

    const std::vector<PropRow> after = CreateObjectRows(object);
    for (const std::string& key : refused) {
        const auto before = rowOf(shown, key);
        check(before != shown.end());
        if (const auto now = rowOf(after, key); now != after.end())
            check(now->Value == before->Value);
    }
    INI ini;
    ini.FileName(file);
    for (const PropRow& row : shown) {
        if (!row.Value.empty() && !keyPresent(ini, row.Label))
            check(std::find(refused.begin(), refused.end(), row.Label) != refused.end());
    }
    if (!keyPresent(ini, "Type"))
        check(object.TypeName() == type);
    if (!keyPresent(ini, "Position"))
        check(object.PosX() == -12.5 && object.PosY() == 33);
    // The object still writes and reads its line.
    VelkObject copy;
    copy.InterprutLine(object.BuildLine());
    return 0;
}
