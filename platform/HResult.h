/*
 * Defines HResult as a signed 32-bit code with named constants and two tests of its sign. A code
 * fails exactly when it is negative. So every constant written as 0x8…, once cast to int32_t, is a
 * failure, while kOk and kFalse are successes.
 */
#pragma once

// Result codes of the component layer. Negative means failure; the values are
// the ones component libraries everywhere use, so a code in a message reads familiar.

#include <cstdint>

namespace scrivala {

using HResult = int32_t;

namespace hr {

inline constexpr HResult kOk = 0;
// kFalse is a success: Succeeded(kFalse) is true, so code that needs a plain yes must compare with
// kOk.
inline constexpr HResult kFalse = 1;
// These values exceed INT32_MAX. static_cast yields the negative int32_t with the same bits, which
// makes them test as failures.
inline constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001);
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002);
inline constexpr HResult kPointer = static_cast<HResult>(0x80004003);
inline constexpr HResult kFail = static_cast<HResult>(0x80004005);
inline constexpr HResult kUnexpected = static_cast<HResult>(0x8000FFFF);
inline constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000E);
inline constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057);
inline constexpr HResult kMemberNotFound = static_cast<HResult>(0x80020003);
inline constexpr HResult kParamNotFound = static_cast<HResult>(0x80020004);
inline constexpr HResult kTypeMismatch = static_cast<HResult>(0x80020005);
inline constexpr HResult kUnknownName = static_cast<HResult>(0x80020006);
inline constexpr HResult kException = static_cast<HResult>(0x80020009);
inline constexpr HResult kOverflow = static_cast<HResult>(0x8002000A);
inline constexpr HResult kBadParamCount = static_cast<HResult>(0x8002000E);
inline constexpr HResult kParamNotOptional = static_cast<HResult>(0x8002000F);
inline constexpr HResult kNoAggregation = static_cast<HResult>(0x80040110);
inline constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111);
inline constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154);
inline constexpr HResult kSelfRegTypeLib = static_cast<HResult>(0x80040200);
inline constexpr HResult kSelfRegClass = static_cast<HResult>(0x80040201);
inline constexpr HResult kInvalidClassString = static_cast<HResult>(0x800401F3);
inline constexpr HResult kLibraryNotFound = static_cast<HResult>(0x800401F8);
inline constexpr HResult kErrorInLibrary = static_cast<HResult>(0x800401F9);

} // namespace hr

// Zero and every positive code, kFalse included, count as success.
inline constexpr bool Succeeded(HResult result)
{
    return result >= 0;
}

// Only negative codes fail.
inline constexpr bool Failed(HResult result)
{
    return result < 0;
}

} // namespace scrivala
