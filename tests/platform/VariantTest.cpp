#include "platform/ComError.h"
#include "platform/Numbers.h"
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <limits>

namespace scrivala {
namespace {

TEST(Variant, ConvertsLikeTheRuntime)
{
    const struct {
        Variant from;
        VarType to;
        Variant expected;
    } cases[] = {
        {Variant(), VarType::Text, Variant("")},
        {Variant(), VarType::Int16, Variant(int16_t{0})},
        {Variant(true), VarType::Int16, Variant(int16_t{-1})},
        {Variant(true), VarType::Text, Variant("True")},
        {Variant(2.5), VarType::Int16, Variant(int16_t{2})},
        {Variant(3.5), VarType::Int16, Variant(int16_t{4})},
        {Variant(-2.5), VarType::Int32, Variant(int32_t{-2})},
        {Variant("12"), VarType::Int16, Variant(int16_t{12})},
        {Variant(" 1.5 "), VarType::Int16, Variant(int16_t{2})},
        {Variant("-7"), VarType::Double, Variant(-7.0)},
        {Variant("1e3"), VarType::Int32, Variant(int32_t{1000})},
        {Variant(int16_t{-1}), VarType::Text, Variant("-1")},
        {Variant(59.400000000000006), VarType::Text, Variant("59.4")},
        {Variant(0.5f), VarType::Text, Variant("0.5")},
        {Variant("false"), VarType::Bool, Variant(false)},
        {Variant("TRUE"), VarType::Bool, Variant(true)},
        {Variant("0"), VarType::Bool, Variant(false)},
        {Variant(int32_t{255}), VarType::Int32, Variant(int32_t{255})},
    };
    // Fractions round half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The text " 1.5 "
    // is trimmed, read as 1.5 and rounded to 2. True becomes -1 or "True", and an empty Variant
    // becomes "" or 0.
    for (const auto& c : cases)
        EXPECT_EQ(c.from.ConvertTo(c.to), c.expected) << ::testing::PrintToString(c.from);
}

TEST(Variant, RefusesTextThatIsNoNumberAndValuesThatDoNotFit)
{
    for (const char* text : {"x", "", "12a", "1,5", "inf", "nan", "+-1", "1.2.3"})
        EXPECT_THROW(Variant(text).ToInt16(), ComError) << text;
    try {
        Variant("x").ToInt16();
    } catch (const ComError& e) {
        // Text that is no number fails with error number 13, carrying the result
        // hr::kTypeMismatch.
        EXPECT_EQ(e.Number(), 13);
        EXPECT_EQ(e.Result(), hr::kTypeMismatch);
    }
    // 32768 is one above the Int16 maximum of 32767, so it overflows. "1e400" exceeds the double
    // range and also overflows, while "1e-400" quietly becomes 0. NaN has no Int32 value.
    EXPECT_THROW(Variant(32768.0).ToInt16(), OverflowError);
    EXPECT_THROW(Variant("1e400").ToDouble(), OverflowError);
    EXPECT_EQ(Variant("1e-400").ToDouble(), 0.0);
    EXPECT_THROW(Variant(std::numeric_limits<double>::quiet_NaN()).ToInt32(), OverflowError);
    EXPECT_THROW(Variant::Missing().ToText(), ComError);
}

TEST(Variant, ReferenceReadsAndWritesTheCallersVariable)
{
    Variant name("Range");
    Variant ref = Variant::Ref(name);
    EXPECT_TRUE(ref.IsByRef());
    EXPECT_EQ(ref.Type(), VarType::Text);
    EXPECT_EQ(ref.ToText(), "Range");

    ref.Store(int16_t{30});
    // Storing through the reference replaced both the value and the type of name, which went from
    // Text to Int16.
    EXPECT_EQ(name, Variant(int16_t{30}));

    // A reference to a reference reaches the variable itself, and storing a
    // reference stores its value without touching the source.
    Variant again = Variant::Ref(ref);
    Variant source("kept");
    again.Store(Variant::Ref(source));
    EXPECT_EQ(name, Variant("kept"));
    EXPECT_EQ(source, Variant("kept"));
}

TEST(Variant, MissingIsNeitherEmptyNorAnyValue)
{
    EXPECT_TRUE(Variant::Missing().IsMissing());
    EXPECT_FALSE(Variant::Missing().IsEmpty());
    EXPECT_NE(Variant::Missing(), Variant());
    // Equality compares types as well as values, so Int16 1 and Int32 1 differ.
    EXPECT_NE(Variant(int16_t{1}), Variant(int32_t{1}));
}

} // namespace
} // namespace scrivala
