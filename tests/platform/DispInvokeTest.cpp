/*
 * Runs DispInvoke against a hand-built interface whose member body is a lambda. It checks how
 * arguments are counted, converted to the parameter types and copied back, and how the result is
 * converted to the declared return type. It also checks how errors thrown by the member become an
 * exception result with number, description and source, and how names map to ids regardless of
 * case.
 */
#include "platform/DispInvoke.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace scrivala {
namespace {

// An interface with a method of by-reference and optional parameters, and a property.
InterfaceInfo sampleInterface()
{
    InterfaceInfo info{"_Sample", Guid{1, 2, 3, {}}, kInterfaceDual, {}};
    // Store (id 1) takes three parameters, of which only Hot may be left out. Color (id 2) is a
    // property whose get returns Int32 and whose put takes one Int32.
    info.members = {
        {"Store", 1, InvokeKind::Method,
         {{"Name", VarType::Text, true}, {"Index", VarType::Int16, true}, {"Hot", VarType::Text, true, true}},
         VarType::Int16, {}},
        {"Color", 2, InvokeKind::PropertyGet, {}, VarType::Int32, {}},
        {"Color", 2, InvokeKind::PropertyPut, {{"New", VarType::Int32}}, VarType::Empty, {}},
    };
    return info;
}

class DispInvokeTest : public ::testing::Test {
protected:
    // The member body records the converted arguments in seen and throws for an Index above 50 or
    // equal to 42. Otherwise it writes "changed" into the first argument and returns Int32 7.
    HResult Invoke(DispId id, InvokeKind kind, std::vector<Variant> args, Variant* result = nullptr)
    {
        return DispInvoke(info, "Sample", id, kind, args, result, &error,
                          [this](const MemberInfo& member, std::span<Variant> converted) -> Variant {
                              seen.assign(converted.begin(), converted.end());
                              if (member.id == 1 && converted[1].ToInt16() > 50)
                                  throw ComError::SubscriptOutOfRange();
                              if (member.id == 1 && converted[1].ToInt16() == 42)
                                  throw OverflowError();
                              if (member.id == 1)
                                  converted[0].Store("changed");
                              return int32_t{7};
                          });
    }

    InterfaceInfo info = sampleInterface();
    ErrorInfo error;
    std::vector<Variant> seen;
};

TEST_F(DispInvokeTest, ConvertsArgumentsToTheParameterTypes)
{
    Variant result;
    // Double 4.0 reaches the member as Int16 4, the absent Hot arrives as Missing, and the
    // returned Int32 7 comes back as Int16, the method's declared type.
    ASSERT_EQ(Invoke(1, InvokeKind::Method, {Variant("Range"), Variant(4.0)}, &result), hr::kOk);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Variant("Range"));
    EXPECT_EQ(seen[1], Variant(int16_t{4}));
    EXPECT_TRUE(seen[2].IsMissing());
    EXPECT_EQ(result, Variant(int16_t{7}));

    // Text "3" converts to Int16, and an explicit Missing is accepted for the optional parameter.
    ASSERT_EQ(Invoke(1, InvokeKind::Method, {Variant("R"), Variant("3"), Variant::Missing()}), hr::kOk);
    EXPECT_TRUE(seen[2].IsMissing());
}

TEST_F(DispInvokeTest, CopiesByReferenceArgumentsBack)
{
    Variant name("Range");
    Variant index(int32_t{4});
    // Index goes in as Int32 and reaches the member as Int16.
    ASSERT_EQ(Invoke(1, InvokeKind::Method, {Variant::Ref(name), Variant::Ref(index)}), hr::kOk);
    EXPECT_EQ(name, Variant("changed"));
    // An argument the member left alone keeps its own type.
    EXPECT_EQ(index, Variant(int32_t{4}));

    // A changed one goes back in the caller's type where it converts.
    Variant number(1.0);
    std::vector<Variant> numberArgs{Variant::Ref(number), Variant(int16_t{4})};
    // Both the result and the error pointers may be null.
    ASSERT_EQ(DispInvoke(info, "Sample", 1, InvokeKind::Method, numberArgs, nullptr, nullptr,
                         [](const MemberInfo&, std::span<Variant> converted) {
                             converted[0].Store("2.5");
                             return Variant();
                         }),
              hr::kOk);
    // The member stored the text "2.5", which returns to the caller's Double as 2.5.
    EXPECT_EQ(number, Variant(2.5));

    Variant byValue("Range");
    std::vector<Variant> args{byValue, Variant(int16_t{4})};
    ASSERT_EQ(DispInvoke(info, "Sample", 1, InvokeKind::Method, args, nullptr, nullptr,
                         [](const MemberInfo&, std::span<Variant> converted) {
                             converted[0].Store("changed");
                             return Variant();
                         }),
              hr::kOk);
    // Passed without Ref, the caller's variable keeps its value whatever the member stores.
    EXPECT_EQ(byValue, Variant("Range"));
}

TEST_F(DispInvokeTest, ChecksTheCallAgainstTheDescription)
{
    EXPECT_EQ(Invoke(9, InvokeKind::Method, {}), hr::kMemberNotFound);
    // Id 2 exists only as a property, so calling it as a method is not found either.
    EXPECT_EQ(Invoke(2, InvokeKind::Method, {}), hr::kMemberNotFound);
    EXPECT_EQ(Invoke(1, InvokeKind::Method, {Variant("R")}), hr::kBadParamCount);
    EXPECT_EQ(Invoke(1, InvokeKind::Method, {Variant("R"), Variant(int16_t{1}), Variant(""), Variant("")}),
              hr::kBadParamCount);
    EXPECT_EQ(Invoke(1, InvokeKind::Method, {Variant("R"), Variant::Missing()}), hr::kParamNotOptional);
    EXPECT_EQ(Invoke(1, InvokeKind::Method, {Variant("R"), Variant("x")}), hr::kTypeMismatch);
    // 40000 lies beyond Int16's upper bound of 32767.
    EXPECT_EQ(Invoke(1, InvokeKind::Method, {Variant("R"), Variant(40000.0)}), hr::kOverflow);
    // None of these failures reached the member.
    EXPECT_TRUE(seen.empty());
}

TEST_F(DispInvokeTest, ErrorsOfTheMemberTravelWithTheirNumber)
{
    // SubscriptOutOfRange surfaces as number 9 with its text, and the source is the name given to
    // DispInvoke.
    EXPECT_EQ(Invoke(1, InvokeKind::Method, {Variant("R"), Variant(int16_t{51})}), hr::kException);
    EXPECT_EQ(error.number, 9);
    EXPECT_EQ(error.description, "Subscript out of range");
    EXPECT_EQ(error.source, "Sample");

    EXPECT_EQ(Invoke(1, InvokeKind::Method, {Variant("R"), Variant(int16_t{42})}), hr::kException);
    // The second call's error replaces the first; OverflowError carries 6.
    EXPECT_EQ(error.number, 6);
}

TEST_F(DispInvokeTest, PropertiesGetAndPut)
{
    Variant result;
    EXPECT_EQ(Invoke(2, InvokeKind::PropertyPut, {Variant("255")}), hr::kOk);
    EXPECT_EQ(seen.at(0), Variant(int32_t{255}));
    EXPECT_EQ(Invoke(2, InvokeKind::PropertyGet, {}, &result), hr::kOk);
    EXPECT_EQ(result, Variant(int32_t{7}));
    // A put needs its value, so with no arguments the count is wrong.
    EXPECT_EQ(Invoke(2, InvokeKind::PropertyPut, {}), hr::kBadParamCount);
}

TEST_F(DispInvokeTest, FindsMembersByNameInAnyCase)
{
    DispId id = 0;
    // Lookup by name ignores case.
    EXPECT_EQ(DispGetIdOfName(info, "store", &id), hr::kOk);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(DispGetIdOfName(info, "Nothing", &id), hr::kUnknownName);
}

} // namespace
} // namespace scrivala
