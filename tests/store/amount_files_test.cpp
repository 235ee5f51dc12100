/*
 * Saves and loads the yearly budget and actuals tables through real files in a temporary folder,
 * and checks both the bytes on disk and the values read back. Budgets go to yosdt and actuals to
 * ruidt, in the same layout of 28 items by 12 months. The failure tests keep the bytes of a good
 * save and demand that a failed one leaves them as they were.
 */
#include "store/records/amount_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "store/files/data_paths.h"
#include "store/household/recovery.h"
#include "store/household/year_area.h"
#include "store_test_support.h"
#include "support/large_sums.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

double& at(AmountTable& t, int item, int month) {
    // Item and month count from 1 and are not checked; the reference lets a test assign straight
    // into the table.
    return t.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)];
}

AmountTable numberedTable() {
    AmountTable t;
    for (int item = 1; item <= kItemCount; ++item)
        for (int month = 1; month <= kMonthCount; ++month) at(t, item, month) = static_cast<float>(item * 100 + month);
    return t;
}

class StoreAmountFiles : public ::testing::Test {
protected:
    // Year 8 has its folder MAB08 before each test, and no other year has one.
    void SetUp() override { fs::create_directory(yearDirPath(root(), 8)); }
    const fs::path& root() const { return folder.path(); }
    test::TempFolder folder;
};

TEST_F(StoreAmountFiles, WritesTwentyEightLinesOfTwelveNumbers) {
    AmountTable t;
    at(t, 1, 2) = 1500;
    at(t, 1, 3) = -20;
    at(t, 28, 12) = 7;
    saveBudgets(root(), 8, t, {});
    const std::string bytes = test::readBytes(root() / "MAB08" / "yosdt");
    // A line of zeros is 12 * 3 characters plus CR LF, 38 bytes, and 28 of them make 1064. The
    // 1500 adds 3 digits, and -20 adds 1 because its sign takes the place of the leading blank.
    ASSERT_EQ(bytes.size(), 1064u + 3 + 1);
    EXPECT_EQ(bytes.substr(0, 42), " 0  1500 -20  0  0  0  0  0  0  0  0  0 \r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 38), " 0  0  0  0  0  0  0  0  0  0  0  7 \r\n");
    EXPECT_EQ(loadBudgets(root(), 8).amounts, t.amounts);
}

TEST_F(StoreAmountFiles, ValuesSpreadOverLinesReadLikeTheStandardLayout) {
    AmountTable expected = numberedTable();
    at(expected, 5, 5) = -20;
    at(expected, 28, 12) = 15000000;
    // Numbers are taken in sequence, so where the lines break must not matter.
    const AmountTable spread = parseAmountFile(test::readBytes(test::storeFixture("budgets_spread.txt")));
    EXPECT_EQ(spread.amounts, expected.amounts);
    EXPECT_EQ(parseAmountFile(amountFileText(expected)).amounts, expected.amounts);
}

TEST_F(StoreAmountFiles, LargeWholeAmountsKeepEveryDigit) {
    AmountTable t;
    at(t, 1, 1) = 12345678;
    // Single precision holds every whole number up to 16777216, so these amounts must come out in
    // full digits, with no exponent or rounding.
    at(t, 2, 3) = -16777216;
    at(t, 28, 12) = 16777215;
    saveActuals(root(), 8, t, WriteFault{});
    const std::string bytes = test::readBytes(root() / "MAB08" / "ruidt");
    EXPECT_EQ(bytes.substr(0, 10), " 12345678 ");
    EXPECT_NE(bytes.find("-16777216 "), std::string::npos);
    EXPECT_EQ(loadActuals(root(), 8).amounts, t.amounts);
}

// The actuals file follows the exact sums in plain digits, which the old
// program reads too; budgets stay the single-precision amounts they are.
TEST_F(StoreAmountFiles, LargeSumsKeepEveryDigit) {
    AmountTable t;
    int item = 1;
    // Each sum fills month 5 of one item and, negated, month 12 of the next, so 28 items have room
    // for 14 sums.
    for (const test::LargeSum& c : test::kLargeSums) {
        at(t, item, 5) = static_cast<double>(c.sum);
        at(t, item + 1, 12) = -static_cast<double>(c.sum);
        item += 2;
    }
    saveActuals(root(), 8, t, WriteFault{});
    const std::string bytes = test::readBytes(root() / "MAB08" / "ruidt");
    EXPECT_EQ(bytes.substr(0, 45), " 0  0  0  0  16999983  0  0  0  0  0  0  0 \r\n");
    for (const test::LargeSum& c : test::kLargeSums) {
        // The blanks on both sides keep a sum from matching inside a longer number. The negated
        // one is last on its line, so CR LF follows.
        EXPECT_NE(bytes.find(" " + std::to_string(c.sum) + " "), std::string::npos) << c.name;
        EXPECT_NE(bytes.find("-" + std::to_string(c.sum) + " \r\n"), std::string::npos) << c.name;
    }
    EXPECT_EQ(loadActuals(root(), 8).amounts, t.amounts);

    saveBudgets(root(), 8, t, WriteFault{});
    // Above 16777216 single precision steps by 2, and the tie at 16999983 rounds to 16999984.
    EXPECT_EQ(loadBudgets(root(), 8).amounts[1][5], 16999984) << "as single precision holds it";
}

TEST_F(StoreAmountFiles, InfinityIsNeverWritten) {
    const fs::path file = root() / "MAB08" / "yosdt";
    saveBudgets(root(), 8, numberedTable(), WriteFault{});
    const std::string before = test::readBytes(file);
    AmountTable t = numberedTable();
    at(t, 9, 9) = std::numeric_limits<float>::infinity();
    // The overflow must be found before the old file is replaced, although the cells ahead of item
    // 9 are fine.
    EXPECT_EQ(test::fatalCode([&] { saveBudgets(root(), 8, t, WriteFault{}); }), ErrorCode::Overflow);
    EXPECT_EQ(test::readBytes(file), before);
}

TEST_F(StoreAmountFiles, ActualsUseTheirOwnFile) {
    const AmountTable t = numberedTable();
    saveActuals(root(), 8, t, {});
    EXPECT_TRUE(fs::exists(root() / "MAB08" / "ruidt"));
    EXPECT_FALSE(fs::exists(root() / "MAB08" / "yosdt"));
    EXPECT_EQ(loadActuals(root(), 8).amounts, t.amounts);
}

TEST_F(StoreAmountFiles, MissingOrShortFilesAreFatal) {
    EXPECT_EQ(test::fatalCode([&] { loadBudgets(root(), 8); }), ErrorCode::FileNotFound);
    // Year 9 has no folder at all, while year 8 lacks only the file; both give the same error.
    EXPECT_EQ(test::fatalCode([&] { loadActuals(root(), 9); }), ErrorCode::FileNotFound);
    std::string text = newAmountFileText();
    // Five bytes are the last zero with its two blanks and CR LF, which leaves 335 of the 336
    // numbers.
    text.resize(text.size() - 5);  // the last number is gone
    test::writeBytes(root() / "MAB08" / "ruidt", text);
    EXPECT_EQ(test::fatalCode([&] { loadActuals(root(), 8); }), ErrorCode::InputPastEnd);
}

TEST_F(StoreAmountFiles, AnInterruptedSaveLeavesTheOldFile) {
    const fs::path file = root() / "MAB08" / "yosdt";
    saveBudgets(root(), 8, numberedTable(), {});
    const std::string before = test::readBytes(file);

    AmountTable changed = numberedTable();
    at(changed, 1, 1) = 99;
    const auto code = test::fatalCode([&] { saveBudgets(root(), 8, changed, WriteFault{500, ENOSPC}); });
    EXPECT_EQ(code, ErrorCode::DiskFull);
    EXPECT_EQ(test::readBytes(file), before);
    // The one entry is yosdt itself: the failed save has removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(root() / "MAB08"), fs::directory_iterator()), 1);

    // The same save without the fault goes through, so the failure left nothing that blocks it.
    saveBudgets(root(), 8, changed, {});
    EXPECT_EQ(loadBudgets(root(), 8).amounts, changed.amounts);
}

TEST_F(StoreAmountFiles, AReadOnlyFileIsNotReplaced) {
    const fs::path file = root() / "MAB08" / "yosdt";
    saveBudgets(root(), 8, AmountTable{}, {});
    ::chmod(file.string().c_str(), 0444);
    // Root may write any file: there the seam gives the answer a user gets.
    WriteFault fault;
#ifndef _WIN32
    // Mode bits do not stop root, so the permission call is made to answer EACCES instead. On
    // Windows the condition drops out and the fault is set for every user.
    if (::geteuid() == 0)
#endif
        fault.beforeCall = [](WriteCall call) { return call == WriteCall::Permission ? EACCES : 0; };
    EXPECT_EQ(test::fatalCode([&] { saveBudgets(root(), 8, numberedTable(), fault); }), ErrorCode::PathFileAccessError);
    EXPECT_EQ(test::readBytes(file), newAmountFileText());
}

// What a killed run of an older version could leave where it kept its
// temporary file blocks no save, and the start clears it away.
TEST_F(StoreAmountFiles, ALeftoverInTheOldTemporaryNameBlocksNoSave) {
    saveBudgets(root(), 8, AmountTable{}, {});
    const fs::path stale = root() / "MAB08" / ".yosdt.new";
    // A folder with something inside is the hardest leftover: it cannot be opened as a file, and a
    // plain remove fails on it.
    fs::create_directories(stale / "inside");
    saveBudgets(root(), 8, numberedTable(), {});
    // Item 28 in month 12 is 28 * 100 + 12.
    EXPECT_EQ(loadBudgets(root(), 8).amounts[28][12], 2812);
    recoverHousehold(root(), {});
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(root() / "MAB08" / "yosdt"));
}

}  // namespace
}  // namespace mabu
