// A household file that is a symbolic link is written through to its
// target: the link stays, and the two names never drift apart.
#include <gtest/gtest.h>

#include <functional>

#include "store/amount_files.h"
#include "store/data_paths.h"
#include "store/ledger_file.h"
#include "store/memo_file.h"
#include "store/month_data.h"
#include "store/year_area.h"
#include "store_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

struct SilentPrompt : YearAreaPrompt {
    bool confirmCreate(int) override { return true; }
    void showCreating() override {}
};

struct Linked {
    const char* name;
    const char* file;  // in MAB93
    std::function<void(const fs::path&)> save;
};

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
    t.amounts[4][5] = 1234;
    saveBudgets(root, 93, t, WriteFault{});
}

const Linked kLinked[] = {
    {"Ledger", "mdat05", bookAndSave},
    {"Memos", "memo05", saveMemo},
    {"Budgets", "yosdt", saveBudget},
};

void PrintTo(const Linked& l, std::ostream* os) { *os << l.name; }

class LinkedFile : public ::testing::TestWithParam<Linked> {};

TEST_P(LinkedFile, IsWrittenThroughToItsTarget) {
    const Linked& l = GetParam();
    test::TempFolder folder;
    const fs::path root = folder.path();
    SilentPrompt prompt;
    ensureYearDataArea(root, 93, true, prompt, WriteFault{});
    // The real file lives in another folder, reached by a relative link.
    fs::create_directory(root / "elsewhere");
    const fs::path link = yearDirPath(root, 93) / l.file;
    fs::rename(link, root / "elsewhere" / l.file);
    fs::create_symlink(fs::path("..") / "elsewhere" / l.file, link);

    l.save(root);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a plain file";
    const std::string target = test::readBytes(root / "elsewhere" / l.file);
    EXPECT_EQ(test::readBytes(link), target);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "elsewhere"), fs::directory_iterator()), 1)
        << "no temporary file left beside the target";
    // Saving once more goes through the link again.
    l.save(root);
    EXPECT_TRUE(fs::is_symlink(link));
}

INSTANTIATE_TEST_SUITE_P(Store, LinkedFile, ::testing::ValuesIn(kLinked),
                         [](const ::testing::TestParamInfo<Linked>& info) { return std::string(info.param.name); });

TEST(StoreLinkedFiles, TheLedgerReadsBackThroughTheLink) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    SilentPrompt prompt;
    ensureYearDataArea(root, 93, true, prompt, WriteFault{});
    const fs::path link = ledgerPath(root, 93, 5);
    fs::rename(link, root / "real");
    fs::create_symlink(root / "real", link);
    bookAndSave(root);

    MonthLedger back;
    MonthMemos memos;
    loadMonth(root, 93, 5, back, memos, {});
    ASSERT_EQ(back.lineCount, 2);
    EXPECT_EQ(back.lines[1].dateKey, "0510") << "sorted on save, in the target";
    EXPECT_EQ(back.lines[2].dateKey, "0520");
}

}  // namespace
}  // namespace mabu
