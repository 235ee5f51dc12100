#include "platform/win32/gdi_printer.h"

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win32/wide_text.h"

namespace mabu::win32 {
namespace {

namespace fs = std::filesystem;

// A scratch household under a Japanese user name, removed after the test.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ = fs::temp_directory_path() / L"山田" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_.parent_path()); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> files(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path());
    return out;
}

// A printer by that name, jobs kept in the folder.
GdiPrintOptions toPrinter(const fs::path& folder, const std::wstring& name) {
    GdiPrintOptions options;
    options.folder = folder;
    options.printer = name;
    return options;
}

const std::string kJob = "\x89\xc6\x8c\x76\x95\xeb 1993\r\n\f";

TEST(GdiPrinter, WithoutAPrinterTheJobIsKeptBesideTheHousehold) {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size != 0) GTEST_SKIP() << "this machine has a default printer";
    ScratchFolder folder;
    GdiPrintOptions options;
    options.folder = folder.path();
    GdiPrinter printer(options);
    const PrintResult result = printer.print("totals", kJob);
    EXPECT_TRUE(result.ok);
    const auto kept = files(folder.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0]), kJob);
    const std::string name = toUtf8(kept[0].filename().wstring());
    // The folder as it is, or its end where the message line is short.
    const std::string lead = "印刷をファイル ", tail = "\\" + name + " に保存しました";
    const std::string& note = result.note;
    ASSERT_EQ(note.rfind(lead, 0), 0u) << note;
    ASSERT_TRUE(note.size() > lead.size() + tail.size() && note.ends_with(tail)) << note;
    std::string shown = note.substr(lead.size(), note.size() - lead.size() - tail.size());
    const std::string whole = toUtf8(folder.path().wstring());
    if (shown.rfind("…", 0) == 0) shown.erase(0, std::string("…").size());
    EXPECT_TRUE(whole.ends_with(shown)) << note;
}

TEST(GdiPrinter, AFailingPrinterLeavesTheJobAsAFileAndSaysSo) {
    ScratchFolder folder;
    GdiPrinter printer(toPrinter(folder.path(), L"No Such Printer 山田"));
    const PrintResult result = printer.print("ledger", kJob);
    EXPECT_FALSE(result.ok);
    const auto kept = files(folder.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0]), kJob);  // unchanged bytes
    const std::string name = toUtf8(kept[0].filename().wstring());
    EXPECT_EQ(name.rfind("print-ledger-", 0), 0u) << name;
    EXPECT_NE(result.note.find("プリンタが失敗したため"), std::string::npos) << result.note;
    EXPECT_NE(result.note.find(name), std::string::npos) << result.note;
    EXPECT_LE(sjisLength(result.note), 78u) << result.note;
}

TEST(GdiPrinter, SecondPrintInTheSameSecondKeepsTheFirst) {
    ScratchFolder folder;
    GdiPrinter printer(toPrinter(folder.path(), L"No Such Printer"));
    printer.print("ledger", "first");
    printer.print("ledger", "second");
    std::vector<std::string> contents;
    for (const fs::path& file : files(folder.path())) contents.push_back(read(file));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(GdiPrinter, AFolderThatCannotBeWrittenIsTold) {
    ScratchFolder folder;
    GdiPrinter printer(toPrinter(folder.path() / "missing", L"No Such Printer"));
    const PrintResult result = printer.print("ledger", kJob);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.note.find("保存もできませんでした"), std::string::npos) << result.note;
}

TEST(GdiPrinter, KeptJobNames) {
    EXPECT_EQ(keptJobName("ledger", 1993, 5, 17, 9, 5, 0), "print-ledger-19930517-090500.txt");
    EXPECT_EQ(keptJobName("a b/../c", 2027, 12, 31, 23, 59, 59, 3), "print-a_b_c-20271231-235959-3.txt");
    EXPECT_EQ(keptJobName("家計簿", 2000, 1, 2, 3, 4, 5), "print-job-20000102-030405.txt");
}

TEST(GdiPrinter, ALongFolderGivesUpItsStartOnTheMessageLine) {
    const std::string file = "print-ledger-19930517-090500.txt";
    EXPECT_EQ(keptJobNote("印刷をファイル", "C:\\Users\\山田", file),
              "印刷をファイル C:\\Users\\山田\\" + file + " に保存しました");
    const std::string note =
        keptJobNote("印刷をファイル", "C:\\Users\\山田\\Documents\\まねきのはこ\\とても長いフォルダの名前", file);
    EXPECT_LE(sjisLength(note), 78u);
    EXPECT_NE(note.find(" …"), std::string::npos) << note;
    EXPECT_NE(note.find("の名前\\" + file + " に保存しました"), std::string::npos) << note;
}

}  // namespace
}  // namespace mabu::win32
