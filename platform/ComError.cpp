/*
 * Builds the exceptions thrown by calls through the component layer, pairing a result code with a
 * run-time error number and text. Known result codes map through a fixed table, several of them
 * sharing one number. Any code not in the table gets 440 and its code in hexadecimal. Errors a
 * member raised itself carry kException.
 */
#include "platform/ComError.h"

#include <cstdio>

namespace scrivala {

ComError::ComError(HResult result, int32_t number, const std::string& description)
    : std::runtime_error(description)
    , mResult(result)
    , mNumber(number)
{
}

ComError ComError::FromResult(HResult result)
{
    struct Known {
        HResult result;
        int32_t number;
        const char* description;
    };
    static constexpr Known known[] = {
        {hr::kOverflow, 6, "Overflow"},
        {hr::kOutOfMemory, 7, "Out of memory"},
        {hr::kTypeMismatch, 13, "Type mismatch"},
        {hr::kClassNotRegistered, 429, "Component can't create object"},
        {hr::kInvalidClassString, 429, "Component can't create object"},
        {hr::kLibraryNotFound, 429, "Component can't create object"},
        {hr::kErrorInLibrary, 429, "Component can't create object"},
        {hr::kClassNotAvailable, 429, "Component can't create object"},
        {hr::kNoInterface, 430, "Class does not support Automation or does not support expected interface"},
        {hr::kMemberNotFound, 438, "Object doesn't support this property or method"},
        {hr::kUnknownName, 438, "Object doesn't support this property or method"},
        {hr::kParamNotOptional, 449, "Argument not optional"},
        {hr::kBadParamCount, 450, "Wrong number of arguments or invalid property assignment"},
        {hr::kParamNotFound, 448, "Named argument not found"},
    };
    // Linear search through the table; the first matching entry supplies the number and text.
    for (const auto& k : known)
        if (k.result == result)
            return ComError(result, k.number, k.description);
    char text[64];
    // %08X writes eight upper-case hex digits, so 0x12345678 gives "Automation error 12345678",
    // which fits the buffer.
    std::snprintf(text, sizeof text, "Automation error %08X", static_cast<uint32_t>(result));
    return ComError(result, 440, text);
}

ComError ComError::Raised(int32_t number, const std::string& description)
{
    // kException is the code AutomationObject::invoke reads as a member's own error.
    return ComError(hr::kException, number, description);
}

} // namespace scrivala
