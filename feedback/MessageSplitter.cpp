#include "feedback/MessageSplitter.h"

namespace scrivala {

std::string_view SplitErrorText(SplitError error)
{
    switch (error) {
    case SplitError::None:
        return "no error";
    case SplitError::NoMessageDigit:
        return "does not begin with message 1";
    case SplitError::UnknownType:
        return "unknown request type";
    case SplitError::TooLong:
        return "message too long";
    }
    return "unknown error";
}

MessageSplitter::MessageSplitter(std::chrono::milliseconds pause, std::size_t maxMessageBytes)
    : pause_(pause), maxMessageBytes_(maxMessageBytes)
{
}

bool MessageSplitter::Read(std::string_view bytes, std::chrono::milliseconds at)
{
    if (error_ != SplitError::None)
        return false;
    if (bytes.empty())
        return true;
    const bool afterPause = lastRead_ && at - *lastRead_ >= pause_;
    lastRead_ = at;

    std::size_t i = 0;
    while (current_ < 2 && i < bytes.size()) {
        if (!readTypeByte(bytes[i++]))
            return false;
    }
    if (i == bytes.size())
        return true;

    if (i == 0 && afterPause && current_ < kMessageCount && bytes[0] == static_cast<char>('1' + current_)) {
        ++current_;
        ++i;
    }
    std::string& field = fields_.Field(current_);
    const std::string_view rest = bytes.substr(i);
    if (rest.size() > maxMessageBytes_ - field.size())
        return fail(SplitError::TooLong);
    field.append(rest);
    return true;
}

bool MessageSplitter::readTypeByte(char c)
{
    if (current_ == 0) {
        if (c != '1')
            return fail(SplitError::NoMessageDigit);
        current_ = 1;
        return true;
    }
    if (typeWhole_) {
        if (c != '2')
            return fail(SplitError::UnknownType);
        current_ = 2;
        return true;
    }
    fields_.type.push_back(c);
    if (!IsTypeWordStart(fields_.type))
        return fail(SplitError::UnknownType);
    typeWhole_ = IsTypeWord(fields_.type);
    return true;
}

bool MessageSplitter::fail(SplitError error)
{
    error_ = error;
    return false;
}

std::optional<Submission> MessageSplitter::End() const
{
    if (error_ != SplitError::None || current_ != kMessageCount)
        return std::nullopt;
    return fields_;
}

std::string_view MessageSplitter::Type() const
{
    return typeWhole_ ? std::string_view(fields_.type) : std::string_view();
}

} // namespace scrivala
