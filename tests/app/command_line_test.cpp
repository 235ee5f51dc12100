#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(AppCommandLine, WindowOptions) {
    UsageError error;
    auto o = parseWindowOptions({}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->household);
    EXPECT_FALSE(o->help || o->version);

    o = parseWindowOptions({"--household", "/h/a b"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("/h/a b"));
    o = parseWindowOptions({"--household=rel"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->household, std::filesystem::path("rel"));
    EXPECT_TRUE(parseWindowOptions({"-h"}, error)->help);
    EXPECT_TRUE(parseWindowOptions({"--version"}, error)->version);

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--household"}, {"--household="}, {"--bogus"}, {"file"}, {"--help=1"}}) {
        EXPECT_FALSE(parseWindowOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace mabu
