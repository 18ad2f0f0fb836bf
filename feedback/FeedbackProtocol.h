#pragma once

// The feedback protocol as both ends speak it, so the editor's client and the
// feedback server build and read the same bytes.
//
// A request goes from the editor to the server as five numbered messages on one
// TCP connection (port 10001). Each message is handed to the connection in a single
// send: one ASCII digit, 1 to 5, followed at once by its field as 8-bit text. There
// is no separator, length, quoting or line end; the client pauses about half a
// second between two messages and closes the connection after the fifth. How the
// server finds the messages again in that stream is MessageSplitter's rule.
//
// While the connection is open the server may answer a version check with "1" and
// its newest version text and, in a send of its own, "2" and a message of its
// operator. The client takes each arrival of data as one text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scrivala {

inline constexpr uint16_t kFeedbackPort = 10001;
inline constexpr int16_t kMessageCount = 5;

// The type words of the four request kinds, carried by message 1. None of them is
// the beginning of another, which lets the server see where message 1 ends.
inline constexpr std::string_view kTypeFeedback = "Feedback";
inline constexpr std::string_view kTypeBug = "Bug";
inline constexpr std::string_view kTypeQuestion = "Question";
inline constexpr std::string_view kTypeVersionCheck = "VersionCheck";
inline constexpr std::array<std::string_view, 4> kTypeWords{kTypeFeedback, kTypeBug, kTypeQuestion,
                                                            kTypeVersionCheck};

bool IsTypeWord(std::string_view text);
// True when `text` can still grow into a type word (the empty text included).
bool IsTypeWordStart(std::string_view text);

// The fields of one request, in message order.
struct Submission {
    std::string type;      // 1: the type word
    std::string programId; // 2: the installation's program id
    std::string name;      // 3: the user's name, possibly empty
    std::string eMail;     // 4: the e-mail address, possibly empty
    std::string text;      // 5: the message; for a version check the editor's version text

    // The field of message `number`, 1 to 5; std::out_of_range for any other number.
    const std::string& Field(int16_t number) const;
    std::string& Field(int16_t number);

    bool operator==(const Submission&) const = default;
};

// Message `number` (1 to 5, std::out_of_range otherwise) as it goes on the wire:
// the digit, then the text.
std::string ComposeMessage(int16_t number, std::string_view text);
// The five messages of a request in sending order, one send each.
std::array<std::string, kMessageCount> ComposeMessages(const Submission& submission);

// The client's copy of what it sent: the file, and each message as one CR LF line of it.
inline constexpr std::string_view kSendCopyFile = "send.txt";
std::string SendCopyLine(std::string_view message);

// The server's two answers to a version check, each sent by itself.
std::string ComposeVersionAnswer(std::string_view versionText);
std::string ComposeServerMessage(std::string_view message);

// What the client reads from one arrival of data: a first character "1" makes the
// rest the newest version text, "2" makes it a message of the server; any other
// arrival, the empty one included, carries neither.
struct ServerAnswer {
    std::string versionText;
    std::string serverMessage;

    bool operator==(const ServerAnswer&) const = default;
};
ServerAnswer ParseServerAnswer(std::string_view arrival);

// The most the client takes of the server's answers on one connection: room for
// a version answer and a server message together. A server that sends more is
// cut off there.
inline constexpr int64_t kMaxAnswerBytes = 4096;

// The text of the "Version Check" box the client shows for one arrival, given the
// editor's own version text.
inline constexpr std::string_view kVersionCheckTitle = "Version Check";
std::string VersionCheckBoxText(const ServerAnswer& answer, std::string_view currentVersion);

} // namespace scrivala
