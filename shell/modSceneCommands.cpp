/*
 * Acts on the shared object table gObjects, whose slots are 1-based with gObjCount of them in use,
 * and on the exchange file kept in gPropMainFile, which the property grid reads and writes.
 * OpenPropMainFile makes that file and ClosePropMainFile removes it, and the two exchange checks
 * read it through PropMainFile. Deleting shifts the later objects down by copying their text
 * lists. Loading appends after the last used slot, and BuildScript walks slots 1 to gObjCount in
 * order.
 */
#include "shell/modSceneCommands.h"

#include "platform/PrivateFile.h"
#include "platform/ProfileFile.h"
#include "platform/RegularFile.h"
#include "platform/WriteAccess.h"
#include "scene/INI.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/EditorState.h"

#include <cerrno>
#include <string_view>

#include <sys/statvfs.h>

namespace scrivala {

namespace {

constexpr std::string_view kObjectKeyword = "CreateObject";

void CopyObject(const VelkObject& from, VelkObject& to)
{
    // Copies every list index from 0 to kListCount - 1 into the target object.
    for (int16_t j = 0; j < VelkObject::kListCount; ++j)
        to.List(j, from.List(j));
}

} // namespace

std::string OpenPropMainFile(const std::vector<std::string>& folders)
{
    // Any earlier exchange file is removed first, so at most one is kept.
    ClosePropMainFile();
    std::string problem = "no folder to make it in";
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const int error = CreatePrivateFile(folder, "Scrivala-PropMain-", ".ini", gPropMainFile);
        if (error == 0)
            return {};
        // Empty folder names are skipped; the message keeps only the last folder's error.
        problem = folder + ": " + FileErrorText(error);
    }
    return problem;
}

void ClosePropMainFile()
{
    if (!gPropMainFile.empty())
        RemoveFile(gPropMainFile);
    gPropMainFile.clear();
}

std::optional<int16_t> GridObjectIndex()
{
    // A gShownObject of 0 or less means the grid shows no object.
    if (gShownObject < 1)
        return std::nullopt;
    return gShownObject;
}

bool ExchangeFileShows(int16_t index)
{
    INI exchange;
    exchange.FileName(PropMainFile());
    // The index must match its decimal text exactly: slot 7 needs "7", and "07" does not match. A
    // ClassType mismatch skips the second read.
    return exchange.INIGetString("FileData", "ClassType", 20, "").Text() == kObjectKeyword
        && exchange.INIGetString("FileData", "ClassIndex", 8, "").Text() == std::to_string(index);
}

std::string ExchangeFileProblem()
{
    const std::string file = PropMainFile();
    if (file.empty())
        return "the editor has no exchange file";
    std::string bytes;
    if (const int error = ReadRegularFile(file, bytes, ProfileFile::kMaxFileSize); error != 0)
        return FileErrorText(error);
    if (const int error = OverwriteError(file); error != 0)
        return FileErrorText(error);
    // Keeps the trailing slash; with no '/' at all, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    struct statvfs disk { };
    // If statvfs fails, the disk checks are skipped and the final sentence is returned.
    if (::statvfs(folder.c_str(), &disk) == 0) {
        if ((disk.f_flag & ST_RDONLY) != 0)
            return FileErrorText(EROFS);
        if (disk.f_bavail == 0)
            return FileErrorText(ENOSPC);
    }
    return "it does not hold the object the grid was given";
}

bool DeleteSceneObject(int16_t index)
{
    if (index < 1 || index > gObjCount)
        return false;
    // With 5 objects, deleting 2 copies slots 3, 4 and 5 into 2, 3 and 4. Slot 6 then goes into
    // slot 5, and the count becomes 4.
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
        // Checked before the increment, so gObjCount never passes kLastSlot. fullAtLine is n + 1
        // because n counts from 0.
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
