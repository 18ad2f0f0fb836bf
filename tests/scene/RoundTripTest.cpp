#include "scene/ObjectTypeTable.h"
#include "scene/VelkObject.h"
#include "tests/scene/EveryOption.h"

#include <gtest/gtest.h>

#include <functional>

namespace scrivala {
namespace {

TEST(RoundTrip, EveryTypeReadsBackToTheSameLine)
{
    const std::function<void(VelkObject&)> variants[] = { [](VelkObject&) {}, test::SetEveryOption };
    for (const ObjectType& type : ObjectTypeTable::Entries()) {
        for (const auto& setup : variants) {
            VelkObject written;
            written.TypeNum(type.number);
            setup(written);
            const std::string line = written.BuildLine();

            VelkObject read;
            read.InterprutLine(line);
            EXPECT_EQ(read.BuildLine(), line) << type.keyword;
            EXPECT_EQ(read.TypeNum(), type.number) << line;
            EXPECT_EQ(read.Radi(), type.radius) << line;
        }
    }
}

TEST(RoundTrip, ObjectsWithoutTableTypeKeepTheirLine)
{
    const std::function<void(VelkObject&)> setups[] = {
        [](VelkObject& o) { o.TypeNum(62); },
        [](VelkObject& o) { o.TypeName("Spaceport"); },
    };
    for (const auto& setup : setups) {
        VelkObject written;
        setup(written);
        test::SetEveryOption(written);
        const std::string line = written.BuildLine();
        VelkObject read;
        read.InterprutLine(line);
        EXPECT_EQ(read.BuildLine(), line);
    }
}

} // namespace
} // namespace scrivala
