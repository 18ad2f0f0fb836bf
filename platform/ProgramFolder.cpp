/*
 * Finds the folder of the running program from the /proc/self/exe link, falling back to the
 * current folder and then to "."; trailing slashes are cut. While a folder set through
 * SetProgramFolder is held, it is returned instead.
 */
#include "platform/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace scrivala {

namespace {

std::optional<std::string>& folderOverride()
{
    // The override is held in a function-local static that both functions share.
    static std::optional<std::string> folder;
    return folder;
}

std::string withoutTrailingSlash(std::string folder)
{
    // The root folder "/" becomes empty text.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string ProgramFolder()
{
    if (folderOverride())
        return withoutTrailingSlash(*folderOverride());
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path())
        return withoutTrailingSlash(program.parent_path().string());
    const auto current = std::filesystem::current_path(error);
    return error ? std::string(".") : withoutTrailingSlash(current.string());
}

void SetProgramFolder(std::optional<std::string> folder)
{
    folderOverride() = std::move(folder);
}

} // namespace scrivala
