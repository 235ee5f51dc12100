/*
 * Checks how mabu-import's command line is parsed into options, and which argument lists are
 * refused with a message in the UsageError.
 */
#include "disks/import_options.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

TEST(DisksImportOptions, SourcesAndFlags) {
    UsageError error;
    // Both spellings of a value are covered, --select=2 and --household h; after -- even a name
    // with dashes is a source.
    auto o = parseImportOptions({"--dry-run", "a.fdi", "--select=2", "--household", "h", "--items-from-disk",
                                 "--skip-damaged", "b.d88", "--", "--odd-name.hdi"},
                                error);
    ASSERT_TRUE(o) << error.message;
    EXPECT_TRUE(o->dryRun && o->itemsFromDisk && o->skipDamaged);
    EXPECT_EQ(o->select, 2);
    EXPECT_EQ(o->household, std::filesystem::path("h"));
    EXPECT_EQ(o->sources, (std::vector<std::filesystem::path>{"a.fdi", "b.d88", "--odd-name.hdi"}));
    o = parseImportOptions({"a.fdi"}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->dryRun || o->itemsFromDisk || o->skipDamaged || o->select || o->household);
    EXPECT_TRUE(parseImportOptions({"--help"}, error)->help);
    EXPECT_EQ(parseImportOptions({"家計簿"}, error)->sources.at(0), std::filesystem::path(u8"家計簿"));  // UTF-8, on Windows too

    // Refused are a run without a source, --select with 0, a non-number or no value, a value given
    // to a flag, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--dry-run"}, {"--select", "0", "a"}, {"--select", "x", "a"}, {"--select"}, {"--dry-run=yes", "a"},
        {"--what", "a"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(parseImportOptions(args, error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace mabu
