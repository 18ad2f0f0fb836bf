#pragma once

#include <optional>
#include <string>

namespace scrivala {

// The folder that holds the running program file, without a trailing "/" (the
// root folder gives empty text, so that folder + "/" + name stays right). When the
// program file cannot be found, the current folder stands in.
std::string ProgramFolder();

// Points ProgramFolder() at another folder (tests give the editor a program
// folder of their own); nullopt brings back the folder of the program file.
void SetProgramFolder(std::optional<std::string> folder);

} // namespace scrivala
