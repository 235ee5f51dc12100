// A household file that is a link (symbolic, or a hard link such as a
// backup's) is never written through: the household's name gets a file of
// its own and whatever the link reached stays as it was.
#include <gtest/gtest.h>

#include <functional>

#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/records/ledger_file.h"
#include "store/records/ledger_record.h"
#include "store/records/memo_file.h"
#include "store/household/month_data.h"
#include "store/household/year_area.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

using test::SilentPrompt;

// One kind of household file together with a way to save it. The save has to change the file's
// bytes, because the tests compare before and after to prove that something was written.
struct Linked {
    const char* name;
    const char* file;  // in MAB93
    std::function<void(const fs::path&)> save;
};

// Goes through both ways of writing a ledger: two bookings, then a save of the whole month. The
// later date is booked first, so the saved file has the lines in a different order than they were
// booked.
void bookAndSave(const fs::path& root) {
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(root, 93, 5, ledger, memos, {});
    addLedgerLine(root, 93, 5, ledger, LedgerLine{"0520", 2, 300, "later"}, WriteFault{});
    addLedgerLine(root, 93, 5, ledger, LedgerLine{"0510", 1, 100, "earlier"}, WriteFault{});
    saveMonth(root, 93, 5, ledger, memos, WriteFault{});
}

void saveMemo(const fs::path& root) {
    MonthMemos memos = loadMemos(root, 93, 5);
    memos.texts[2] = "memo";
    saveMemos(root, 93, 5, memos, WriteFault{});
}

void saveBudget(const fs::path& root) {
    AmountTable t;
    // One nonzero amount is enough to make the saved table differ from the newly created one.
    t.amounts[4][5] = 1234;
    saveBudgets(root, 93, t, WriteFault{});
}

const Linked kLinked[] = {
    {"Ledger", "mdat05", bookAndSave},
    {"Memos", "memo05", saveMemo},
    {"Budgets", "yosdt", saveBudget},
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of a dump of
// the struct's bytes.
void PrintTo(const Linked& l, std::ostream* os) { *os << l.name; }

class StoreLinkedFile : public ::testing::TestWithParam<Linked> {};

TEST_P(StoreLinkedFile, IsReplacedByAFileOfItsOwnAndItsTargetStays) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    const Linked& l = GetParam();
    test::TempFolder folder;
    const fs::path root = folder.path();
    SilentPrompt prompt;
    ensureYearDataArea(root, 93, true, prompt, WriteFault{});
    // The real file lives in another folder, reached by a relative link.
    fs::create_directory(root / "elsewhere");
    const fs::path link = yearDirPath(root, 93) / l.file;
    const fs::path target = root / "elsewhere" / l.file;
    fs::rename(link, target);
    // A relative link is resolved from the folder it stands in, so the path climbs out of MAB93
    // before entering elsewhere.
    fs::create_symlink(fs::path("..") / "elsewhere" / l.file, link);
    const std::string before = test::readBytes(target);

    l.save(root);
    EXPECT_FALSE(fs::is_symlink(link)) << "written through the link";
    EXPECT_EQ(test::readBytes(target), before);
    EXPECT_NE(test::readBytes(link), before);
    // A temporary file placed next to the resolved target and left there would raise this count to
    // 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "elsewhere"), fs::directory_iterator()), 1)
        << "nothing made beside the target";
}

TEST_P(StoreLinkedFile, AHardLinkedFileIsLeftAsItWas) {
    const Linked& l = GetParam();
    test::TempFolder folder;
    const fs::path root = folder.path();
    SilentPrompt prompt;
    ensureYearDataArea(root, 93, true, prompt, WriteFault{});
    const fs::path file = yearDirPath(root, 93) / l.file;
    const fs::path snapshot = root / "snapshot";
    // Both names now share one file, so a save that wrote in place would change the snapshot as
    // well.
    fs::create_hard_link(file, snapshot);
    const std::string before = test::readBytes(snapshot);

    l.save(root);
    EXPECT_EQ(test::readBytes(snapshot), before);
    EXPECT_NE(test::readBytes(file), before);
    // The saved name must stand for a new file with no other name; a count of 2 would mean it
    // still shares its bytes with the snapshot.
    EXPECT_EQ(fs::hard_link_count(file), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreLinkedFile, ::testing::ValuesIn(kLinked),
                         [](const ::testing::TestParamInfo<Linked>& info) { return std::string(info.param.name); });

// Booking writes in place; a ledger shared with a backup's hard link gets a
// copy of its own first, and only once.
TEST(StoreLinkedFiles, BookingIntoAHardLinkedLedgerLeavesTheLinkAsItWas) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    SilentPrompt prompt;
    ensureYearDataArea(root, 93, true, prompt, WriteFault{});
    const fs::path ledger = ledgerPath(root, 93, 5);
    MonthLedger month;
    MonthMemos memos;
    loadMonth(root, 93, 5, month, memos, {});
    ASSERT_TRUE(addLedgerLine(root, 93, 5, month, LedgerLine{"0501", 1, 100, "before"}, WriteFault{}));
    // From here the ledger has two names. The next booking has to detach it before writing, and
    // the one after that should find a single name and need no copy.
    fs::create_hard_link(ledger, root / "snapshot");
    const std::string before = test::readBytes(ledger);

    ASSERT_TRUE(addLedgerLine(root, 93, 5, month, LedgerLine{"0502", 2, 200, "after"}, WriteFault{}));
    EXPECT_EQ(test::readBytes(root / "snapshot"), before);
    EXPECT_EQ(fs::hard_link_count(ledger), 1u);
    int replaced = 0;
    WriteFault counting;
    // The comma makes the hook return 0 for every call, which lets the write go on, while replaced
    // grows by 1 for each rename. Counting renames tells replacing the file from writing into it.
    counting.beforeCall = [&](WriteCall call) { return replaced += call == WriteCall::Rename, 0; };
    ASSERT_TRUE(addLedgerLine(root, 93, 5, month, LedgerLine{"0503", 3, 300, "again"}, counting));
    EXPECT_EQ(replaced, 0) << "a ledger of its own is written in place";
    EXPECT_EQ(readInt16(test::readBytes(ledger)), 3);
}

TEST(StoreLinkedFiles, TheLedgerReadsBackThroughALinkAndIsSavedBesideIt) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    test::TempFolder folder;
    const fs::path root = folder.path();
    SilentPrompt prompt;
    ensureYearDataArea(root, 93, true, prompt, WriteFault{});
    const fs::path link = ledgerPath(root, 93, 5);
    fs::rename(link, root / "real");
    fs::create_symlink(root / "real", link);
    bookAndSave(root);

    // The linked file must still be the untouched new block, which covers the bookings as well as
    // the final save.
    EXPECT_EQ(test::readBytes(root / "real"), newLedgerFileText());
    MonthLedger back;
    MonthMemos memos;
    // Loading by the household's name now reaches its own file, and the order of the lines shows
    // that the sorted version was stored there.
    loadMonth(root, 93, 5, back, memos, {});
    ASSERT_EQ(back.lineCount, 2);
    EXPECT_EQ(back.lines[1].dateKey, "0510") << "sorted on save";
    EXPECT_EQ(back.lines[2].dateKey, "0520");
}

}  // namespace
}  // namespace mabu
