#include "platform/Variant.h"

#include "platform/ComError.h"
#include "platform/NoCase.h"
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace scrivala {

namespace {

// The whole text as a decimal number, blanks around it allowed; nothing else.
double textNumber(std::string_view text)
{
    // Only spaces and tabs are trimmed.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    bool negative = false;
    // One sign is taken off here and applied at the end.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars also reads "inf" and "nan", which are no decimal numbers.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        throw ComError::TypeMismatch();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text, as in "12abc", or a lone ".", which from_chars cannot read at all, leaves end
    // short of the end of the text and is a mismatch.
    if (end != text.data() + text.size())
        throw ComError::TypeMismatch();
    // Text out of range in either direction lands here; only an infinite Val result is an
    // overflow, and any other result is kept.
    if (error == std::errc::result_out_of_range) {
        // Val tells a number too large (infinity) from one too small (0).
        value = Val(text);
        if (std::isinf(value))
            throw OverflowError();
    }
    // "-0" gives negative zero.
    return negative ? -value : value;
}

[[noreturn]] void missingArgument()
{
    // 449 is the runtime's error number for an argument that is not optional.
    throw ComError(hr::kParamNotOptional, 449, "Argument not optional");
}

} // namespace

Variant Variant::Missing()
{
    Variant v;
    // MissingTag is its own alternative, so a missing argument differs from Empty in both Type and
    // ==.
    v.mValue = MissingTag{};
    return v;
}

Variant Variant::Ref(Variant& target)
{
    Variant v;
    // Taking Value first makes a reference to a reference point at the final variable, so the one
    // step Value follows reaches the value.
    v.mValue = &const_cast<Variant&>(target.Value());
    return v;
}

const Variant& Variant::Value() const
{
    if (const auto* ref = std::get_if<Variant*>(&mValue))
        return **ref;
    return *this;
}

VarType Variant::Type() const
{
    const Variant& v = Value();
    // The index maps straight to VarType because the alternatives are listed in its order; the
    // Variant* index never shows here, since Value has already resolved it.
    return static_cast<VarType>(v.mValue.index());
}

double Variant::ToDouble() const
{
    const Variant& v = Value();
    switch (Type()) {
    case VarType::Empty: return 0;
    // missingArgument throws, so there is no fall-through.
    case VarType::Missing: missingArgument();
    // True converts to -1, false to 0.
    case VarType::Bool: return std::get<bool>(v.mValue) ? -1 : 0;
    case VarType::Int16: return std::get<int16_t>(v.mValue);
    case VarType::Int32: return std::get<int32_t>(v.mValue);
    case VarType::Float: return static_cast<double>(std::get<float>(v.mValue));
    case VarType::Double: return std::get<double>(v.mValue);
    case VarType::Text: return textNumber(std::get<std::string>(v.mValue));
    }
    return 0;
}

bool Variant::ToBool() const
{
    // Bool and the texts "True" and "False", in any case, are handled before the numeric route;
    // other text like "yes" reaches textNumber and is a mismatch.
    if (Type() == VarType::Bool)
        return std::get<bool>(Value().mValue);
    if (Type() == VarType::Text) {
        const std::string& text = std::get<std::string>(Value().mValue);
        if (EqualsNoCase(text, "True"))
            return true;
        if (EqualsNoCase(text, "False"))
            return false;
    }
    // "0.0" gives false and "2" gives true.
    return ToDouble() != 0;
}

int16_t Variant::ToInt16() const
{
    // The same type returns as is; every other type goes through double, so Text "2.5" gives 2 by
    // the round-half-to-even rule.
    if (Type() == VarType::Int16)
        return std::get<int16_t>(Value().mValue);
    return CInt(ToDouble());
}

int32_t Variant::ToInt32() const
{
    if (Type() == VarType::Int32)
        return std::get<int32_t>(Value().mValue);
    return CLng(ToDouble());
}

float Variant::ToFloat() const
{
    if (Type() == VarType::Float)
        return std::get<float>(Value().mValue);
    return CSng(ToDouble());
}

std::string Variant::ToText() const
{
    const Variant& v = Value();
    switch (Type()) {
    case VarType::Empty: return {};
    case VarType::Missing: missingArgument();
    // These are the texts ToBool reads back.
    case VarType::Bool: return std::get<bool>(v.mValue) ? "True" : "False";
    case VarType::Int16: return std::to_string(std::get<int16_t>(v.mValue));
    case VarType::Int32: return std::to_string(std::get<int32_t>(v.mValue));
    case VarType::Float: return SingleText(std::get<float>(v.mValue));
    case VarType::Double: return DecimalText(std::get<double>(v.mValue));
    case VarType::Text: return std::get<std::string>(v.mValue);
    }
    return {};
}

Variant Variant::ConvertTo(VarType type) const
{
    switch (type) {
    case VarType::Empty: return Variant();
    // Missing and Empty come out as such whatever the source.
    case VarType::Missing: return Missing();
    case VarType::Bool: return ToBool();
    case VarType::Int16: return ToInt16();
    case VarType::Int32: return ToInt32();
    case VarType::Float: return ToFloat();
    case VarType::Double: return ToDouble();
    case VarType::Text: return ToText();
    }
    return Variant();
}

void Variant::Store(Variant value)
{
    // The target is the caller's variable for a reference, else this variant.
    Variant& target = const_cast<Variant&>(Value());
    // A by-reference value is copied from its target, so no pointer is stored and no chain of
    // references forms.
    if (value.IsByRef())
        target.mValue = value.Value().mValue;
    else
        target.mValue = std::move(value.mValue);
}

bool operator==(const Variant& a, const Variant& b)
{
    // std::variant equality: the same alternative and an equal value, so Int16 2 and Int32 2
    // differ.
    return a.Value().mValue == b.Value().mValue;
}

void PrintTo(const Variant& v, std::ostream* out)
{
    // Indexed by VarType, so this order must match the enum.
    static constexpr const char* names[] = {"Empty", "Missing", "Bool", "Int16", "Int32", "Float", "Double", "Text"};
    *out << names[static_cast<int>(v.Type())];
    // Empty and Missing print just their name; ToText would throw on Missing.
    if (v.Type() != VarType::Empty && v.Type() != VarType::Missing)
        *out << " \"" << v.ToText() << '"';
}

} // namespace scrivala
