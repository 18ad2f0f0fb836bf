/*
 * Builds the copy in memory and replaces the whole file with it after Start and after each Add
 * made while the copy is open, rather than appending to the file.
 */
#include "feedback/SendCopyFile.h"

#include "feedback/FeedbackProtocol.h"
#include "platform/RegularFile.h"

#include <utility>

namespace scrivala {

SendCopyFile::SendCopyFile(std::string path)
    : path_(std::move(path))
{
}

void SendCopyFile::Start()
{
    text_.clear();
    open_ = true;
    write();
}

void SendCopyFile::Add(std::string_view message)
{
    if (!open_)
        return;
    text_ += SendCopyLine(message);
    write();
}

void SendCopyFile::Close()
{
    // The file keeps its last contents; only the memory is freed.
    open_ = false;
    text_.clear();
}

void SendCopyFile::write() const
{
    ReplaceRegularFile(path_, text_);
}

} // namespace scrivala
