#pragma once

// The failure of a call through the component layer, as the calling program sees
// it: the result code, and the run-time error number and text that a member of a
// component raised (9 "Subscript out of range", 13 "Type mismatch", ...).

#include "platform/HResult.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace scrivala {

// What a member that failed reports beside its result code.
struct ErrorInfo {
    int32_t number = 0;
    std::string source;
    std::string description;
};

class ComError : public std::runtime_error {
public:
    ComError(HResult result, int32_t number, const std::string& description);

    // The error a failed result code stands for when the member said nothing more.
    static ComError FromResult(HResult result);
    // A member's own error, raised inside a component: it travels as kException.
    static ComError Raised(int32_t number, const std::string& description);

    static ComError SubscriptOutOfRange() { return Raised(9, "Subscript out of range"); }
    static ComError TypeMismatch() { return ComError(hr::kTypeMismatch, 13, "Type mismatch"); }
    static ComError InvalidPropertyValue() { return Raised(380, "Invalid property value"); }

    HResult Result() const { return mResult; }
    int32_t Number() const { return mNumber; }

private:
    HResult mResult;
    int32_t mNumber;
};

} // namespace scrivala
