#pragma once

// The value that crosses the component layer as an argument or a result: empty,
// missing (an optional argument left out), a yes/no value, a 16- or 32-bit
// integer, a 32- or 64-bit float or 8-bit text. A variant may also refer to a
// variable of the caller (an argument passed by reference), through which the
// called member reads and writes the caller's value.
//
// The conversions follow the runtime's rules: numbers round to integers with
// halves to the even neighbour, a value that does not fit is an overflow, text
// converts to a number only when all of it is one (with "." as decimal point).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

namespace scrivala {

enum class VarType : uint8_t { Empty, Missing, Bool, Int16, Int32, Float, Double, Text };

class Variant {
public:
    Variant() = default;
    Variant(bool value) : mValue(value) {}
    Variant(int16_t value) : mValue(value) {}
    Variant(int32_t value) : mValue(value) {}
    Variant(float value) : mValue(value) {}
    Variant(double value) : mValue(value) {}
    Variant(std::string value) : mValue(std::move(value)) {}
    Variant(const char* value) : mValue(std::string(value)) {}

    // The place of an optional argument that the caller left out.
    static Variant Missing();
    // An argument by reference: the member reads and may change `target`, which
    // must outlive the call.
    static Variant Ref(Variant& target);

    // Type and value of the variant, or of the variable it refers to.
    VarType Type() const;
    bool IsByRef() const { return std::holds_alternative<Variant*>(mValue); }
    bool IsMissing() const { return Type() == VarType::Missing; }
    bool IsEmpty() const { return Type() == VarType::Empty; }
    const Variant& Value() const;

    // Conversions; they throw ComError (type mismatch, argument not optional) or
    // OverflowError when the value does not convert.
    bool ToBool() const;
    int16_t ToInt16() const;
    int32_t ToInt32() const;
    float ToFloat() const;
    double ToDouble() const;
    std::string ToText() const;
    Variant ConvertTo(VarType type) const;

    // Stores into the caller's variable when by reference, else into this variant.
    void Store(Variant value);

    // Same type and value, seen through references.
    friend bool operator==(const Variant& a, const Variant& b);
    friend void PrintTo(const Variant& v, std::ostream* out);

private:
    struct MissingTag {
        friend bool operator==(MissingTag, MissingTag) = default;
    };
    std::variant<std::monostate, MissingTag, bool, int16_t, int32_t, float, double, std::string, Variant*> mValue;
};

} // namespace scrivala
