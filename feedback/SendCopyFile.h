#pragma once

#include <string>
#include <string_view>

namespace scrivala {

// The copy of a request as it goes out ("send.txt"): emptied when the send
// begins, and rewritten with each message as soon as that message is sent, so
// that the file holds what left the editor even when the send breaks off.
//
// The file lies in the current folder, which is anyone's: every write goes
// through ReplaceRegularFile, so a FIFO under the name never stalls a send and a
// link under it is replaced, never written through. A copy that cannot be
// written is left out; the request still goes out.
class SendCopyFile {
public:
    explicit SendCopyFile(std::string path);

    // Empties the file and starts a new copy.
    void Start();
    // Adds the message as one line of the copy.
    void Add(std::string_view message);
    // Ends the copy: nothing more is written until the next Start.
    void Close();

private:
    void write() const;

    std::string path_;
    std::string text_;
    bool open_ = false;
};

} // namespace scrivala
