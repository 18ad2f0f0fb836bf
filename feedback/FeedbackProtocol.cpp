/*
 * Builds and reads the feedback protocol's texts: each client message is its number as one digit
 * followed by its text, and each server answer starts with '1' for the version or '2' for the
 * server message. Field maps message numbers to a submission's fields and throws for numbers
 * outside 1 to kMessageCount.
 */
#include "feedback/FeedbackProtocol.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace scrivala {

namespace {

void requireMessageNumber(int16_t number)
{
    if (number < 1 || number > kMessageCount)
        throw std::out_of_range("feedback message number " + std::to_string(number));
}

} // namespace

bool IsTypeWord(std::string_view text)
{
    return std::find(kTypeWords.begin(), kTypeWords.end(), text) != kTypeWords.end();
}

bool IsTypeWordStart(std::string_view text)
{
    // An empty text counts as a start as soon as any type word exists, since every word starts
    // with it.
    return std::any_of(kTypeWords.begin(), kTypeWords.end(),
                       [text](std::string_view word) { return word.starts_with(text); });
}

const std::string& Submission::Field(int16_t number) const
{
    requireMessageNumber(number);
    switch (number) {
    case 1:
        return type;
    case 2:
        return programId;
    case 3:
        return name;
    case 4:
        return eMail;
    // Every checked number past 4 gets the text.
    default:
        return text;
    }
}

std::string& Submission::Field(int16_t number)
{
    // The cast is sound because *this is not const here; both overloads share one switch.
    return const_cast<std::string&>(std::as_const(*this).Field(number));
}

std::string ComposeMessage(int16_t number, std::string_view text)
{
    requireMessageNumber(number);
    std::string message;
    message.reserve(text.size() + 1);
    // The number becomes one character, so "3" and "Bob" give "3Bob".
    message.push_back(static_cast<char>('0' + number));
    message.append(text);
    return message;
}

std::array<std::string, kMessageCount> ComposeMessages(const Submission& submission)
{
    std::array<std::string, kMessageCount> messages;
    for (int16_t k = 1; k <= kMessageCount; ++k)
        messages[static_cast<size_t>(k - 1)] = ComposeMessage(k, submission.Field(k));
    return messages;
}

std::string SendCopyLine(std::string_view message)
{
    std::string line(message);
    line.append("\r\n");
    return line;
}

std::string ComposeVersionAnswer(std::string_view versionText)
{
    return "1" + std::string(versionText);
}

std::string ComposeServerMessage(std::string_view message)
{
    return "2" + std::string(message);
}

ServerAnswer ParseServerAnswer(std::string_view arrival)
{
    ServerAnswer answer;
    if (arrival.starts_with('1'))
        answer.versionText = arrival.substr(1);
    else if (arrival.starts_with('2'))
        answer.serverMessage = arrival.substr(1);
    return answer;
}

std::string VersionCheckBoxText(const ServerAnswer& answer, std::string_view currentVersion)
{
    if (answer.versionText == currentVersion)
        return "No New Versions At This Time.";
    return "New Version Avalible!\r\n" + answer.versionText + "\r\nServer Message-" + answer.serverMessage;
}

} // namespace scrivala
