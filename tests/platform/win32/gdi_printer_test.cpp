/*
 * Sends jobs to GdiPrinter inside a scratch folder and checks the files it leaves and the note it
 * returns. A printer name that does not exist drives the fallback to a text file, and a metafiles
 * folder has the pages drawn to disk instead. Those pages are read back with textRecords and
 * compared with what layOutJob gives for the same job. File names carry the time of the print, so
 * the printing tests take them from the folder and check the note against them.
 */
#include "platform/win32/gdi_printer.h"

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "emf_text.h"
#include "platform/win32/gdi_job.h"
#include "platform/win32/wide_text.h"

namespace mabu::win32 {
namespace {

namespace fs = std::filesystem;

// A scratch household under a Japanese user name, removed after the test.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ = fs::temp_directory_path() / L"山田" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by a run that was broken off would upset the tests that count files.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_.parent_path()); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read(const fs::path& file) {
    // Binary mode, or the CR LF pairs would be read back as LF alone and no longer equal the job.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The order of the entries is not fixed, so callers sort the list or search it when they expect
// more than one.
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

// 家計簿 in Shift-JIS, so that a conversion on the way to the file would show as changed bytes.
const std::string kJob = "\x89\xc6\x8c\x76\x95\xeb 1993\r\n\f";

// A note of the form "<lead> <folder>\\<name> に保存しました" that fits the
// message line, the folder as it is or its end marked with "…".
void expectNoteNames(const std::string& note, const std::string& lead, const fs::path& folder,
                     const std::string& name) {
    const std::string head = lead + " ", tail = "\\" + name + " に保存しました";
    ASSERT_EQ(note.rfind(head, 0), 0u) << note;
    // The size check keeps the length taken for shown from wrapping below zero and demands at
    // least one byte of folder between lead and name.
    ASSERT_TRUE(note.size() > head.size() + tail.size() && note.ends_with(tail)) << note;
    std::string shown = note.substr(head.size(), note.size() - head.size() - tail.size());
    if (shown.rfind("…", 0) == 0) shown.erase(0, std::string("…").size());
    // Once the mark is off, what is left must be the end of the folder: a shown "…の名前" fits a
    // folder ending in "の名前", and an uncut folder fits itself.
    EXPECT_TRUE(toUtf8(folder.wstring()).ends_with(shown)) << note;
    EXPECT_LE(sjisLength(note), 78u) << note;
}

// The job kept whole as the folder's one file, and the note naming it.
void expectKeptAsTheOneFile(const fs::path& folder, const PrintResult& result, const std::string& lead) {
    const auto kept = files(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0]), kJob);
    expectNoteNames(result.note, lead, folder, toUtf8(kept[0].filename().wstring()));
}

// The text a metafile on disk draws.
std::vector<DrawnText> drawnIn(const fs::path& file) {
    // The handle stands for the file on disk; deleting it later frees the handle and leaves the
    // file.
    HENHMETAFILE emf = GetEnhMetaFileW(file.c_str());
    if (!emf) return {};
    std::vector<DrawnText> out = textRecords(emf);
    DeleteEnhMetaFile(emf);
    return out;
}

// The text a printer's page gets: every run of the layout at its place.
std::vector<DrawnText> laidOut(const PrintPage& page) {
    std::vector<DrawnText> out;
    for (const PrintRun& run : page) out.push_back({run.x(), run.baseline(), run.text});
    return out;
}

std::vector<fs::path> sortedFiles(const fs::path& folder) {
    // Name order is page order only up to nine pages, since "-p10" sorts before "-p2".
    std::vector<fs::path> out = files(folder);
    std::sort(out.begin(), out.end());
    return out;
}

// Metafiles into the folder; a printer by that name would fail and keep
// the job beside the household.
GdiPrintOptions toMetafiles(const fs::path& household, const fs::path& folder) {
    GdiPrintOptions options = toPrinter(household, L"No Such Printer");
    options.metafiles = folder;
    return options;
}

TEST(GdiPrinter, WithoutAPrinterTheJobIsKeptBesideTheHousehold) {
    DWORD size = 0;
    // With no buffer the call only reports the length it needs; size stays 0 where there is no
    // default printer.
    GetDefaultPrinterW(nullptr, &size);
    if (size != 0) GTEST_SKIP() << "this machine has a default printer";
    ScratchFolder folder;
    GdiPrintOptions options;
    options.folder = folder.path();
    GdiPrinter printer(options);
    const PrintResult result = printer.print("totals", kJob);
    // Keeping a file is the regular outcome without a printer, so ok is true here, unlike after a
    // printer that failed.
    EXPECT_TRUE(result.ok);
    expectKeptAsTheOneFile(folder.path(), result, "印刷をファイル");
}

TEST(GdiPrinter, AFailingPrinterLeavesTheJobAsAFileAndSaysSo) {
    ScratchFolder folder;
    GdiPrinter printer(toPrinter(folder.path(), L"No Such Printer 山田"));
    const PrintResult result = printer.print("ledger", kJob);
    // A printer was named and did not print, so the result is a failure even though the job is
    // saved.
    EXPECT_FALSE(result.ok);
    const auto kept = files(folder.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0]), kJob);  // unchanged bytes
    const std::string name = toUtf8(kept[0].filename().wstring());
    // Only the start of the name is fixed; the time of the print follows it.
    EXPECT_EQ(name.rfind("print-ledger-", 0), 0u) << name;
    EXPECT_NE(result.note.find("プリンタが失敗したため"), std::string::npos) << result.note;
    EXPECT_NE(result.note.find(name), std::string::npos) << result.note;
    EXPECT_LE(sjisLength(result.note), 78u) << result.note;
}

// Names go down to the second, so two quick prints ask for the same one and the later must take
// another. Should the clock tick in between, the names differ anyway and the test still holds.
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
    // The folder for kept jobs is not created on demand, so with "missing" absent both the printer
    // and the fallback fail.
    GdiPrinter printer(toPrinter(folder.path() / "missing", L"No Such Printer"));
    const PrintResult result = printer.print("ledger", kJob);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.note.find("保存もできませんでした"), std::string::npos) << result.note;
}

TEST(GdiPrinter, KeptJobNames) {
    EXPECT_EQ(keptJobName("ledger", 1993, 5, 17, 9, 5, 0), "print-ledger-19930517-090500.txt");
    // A run of characters unfit for a file name becomes one underscore: the space gives "_" and
    // "/../" gives a single "_" too. The last argument tells apart names of the same second and is
    // added as "-3".
    EXPECT_EQ(keptJobName("a b/../c", 2027, 12, 31, 23, 59, 59, 3), "print-a_b_c-20271231-235959-3.txt");
    // Nothing in this name is fit for the file name, so "job" stands in for it.
    EXPECT_EQ(keptJobName("家計簿", 2000, 1, 2, 3, 4, 5), "print-job-20000102-030405.txt");
    EXPECT_EQ(keptPageName("detail-27-01", 2027, 1, 3, 18, 5, 9, 1, 1), "print-detail-27-01-20270103-180509-p1.emf");
    // The number for the same second comes before the page: 2 and 12 give "-2-p12", while a 1, as
    // in the line above, is left out.
    EXPECT_EQ(keptPageName("a b", 2027, 1, 3, 18, 5, 9, 2, 12), "print-a_b-20270103-180509-2-p12.emf");
}

TEST(GdiPrinter, MetafilesHoldEachPageAsAPrinterGetsIt) {
    ScratchFolder folder;
    const fs::path drawn = folder.path() / L"図";  // made by the print
    // A page and one line more: 家 and the line's number.
    std::string job;
    // Counting from 0 up to and including kLinesPerPage gives one line more than a page holds, so
    // the last line goes alone onto page two.
    for (int i = 0; i <= kLinesPerPage; ++i) job += "\x89\xc6 " + std::to_string(i) + "\r\n";
    job += "\f";
    GdiPrinter printer(toMetafiles(folder.path(), drawn));
    const PrintResult result = printer.print("detail-27-01", job);
    EXPECT_TRUE(result.ok) << result.note;
    const std::vector<PrintPage> pages = layOutJob(job);
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<fs::path> emfs = sortedFiles(drawn);
    // Both counts are asserted first, since the loop uses one index for the files and the laid-out
    // pages.
    ASSERT_EQ(emfs.size(), 2u);
    for (std::size_t i = 0; i < emfs.size(); ++i) {
        const std::string name = toUtf8(emfs[i].filename().wstring());
        EXPECT_TRUE(name.starts_with("print-detail-27-01-") && name.ends_with("-p" + std::to_string(i + 1) + ".emf"))
            << name;
        EXPECT_EQ(drawnIn(emfs[i]), laidOut(pages[i])) << name;
    }
    // The 54 is kLinesPerPage written out, the number of the last line; it has to change with that
    // constant.
    EXPECT_EQ(drawnIn(emfs[1]), (std::vector<DrawnText>{{kLeftTwips, kTopTwips + kFontTwips, L"家 54"}}));
    // No printer, and no file beside the household: only the metafiles' folder.
    EXPECT_EQ(files(folder.path()), std::vector<fs::path>{drawn});
    std::string pattern = toUtf8(emfs[0].filename().wstring());
    // A print of several pages is noted under one pattern. The last 7 characters, "-p1.emf",
    // become "-p*.emf", which holds for a page number of one digit.
    pattern.replace(pattern.size() - 7, 7, "-p*.emf");
    expectNoteNames(result.note, "印刷をEMF 2頁", drawn, pattern);
}

TEST(GdiPrinter, AOnePageMetafileIsNamedAndASecondInTheSameSecondKeepsTheFirst) {
    ScratchFolder folder;
    GdiPrinter printer(toMetafiles(folder.path(), folder.path()));
    const PrintResult first = printer.print("ledger", "first\r\n\f");
    const PrintResult second = printer.print("ledger", "second\r\n\f");
    const std::vector<fs::path> emfs = files(folder.path());
    ASSERT_EQ(emfs.size(), 2u);
    // Each note names the file that holds its print.
    for (const auto& [result, text] : {std::pair{first, L"first"}, std::pair{second, L"second"}}) {
        EXPECT_TRUE(result.ok);
        // The backslash before the name makes the whole file name match, not just its end. If both
        // notes named the same file, the text check below would fail for one of them.
        const auto named = std::find_if(emfs.begin(), emfs.end(), [&](const fs::path& emf) {
            return result.note.ends_with("\\" + toUtf8(emf.filename().wstring()) + " に保存しました");
        });
        ASSERT_NE(named, emfs.end()) << result.note;
        // With one page the lead has no page count and the note gives the full name instead of a
        // pattern.
        expectNoteNames(result.note, "印刷をEMF", folder.path(), toUtf8(named->filename().wstring()));
        EXPECT_EQ(drawnIn(*named), (std::vector<DrawnText>{{kLeftTwips, kTopTwips + kFontTwips, text}}));
    }
}

TEST(GdiPrinter, AJobWithNothingOnItIsOneBlankSheet) {
    ScratchFolder folder;
    GdiPrinter printer(toMetafiles(folder.path(), folder.path()));
    // layOutJob gives no page at all for an empty job, yet the print must still leave one sheet.
    EXPECT_TRUE(printer.print("memo", "").ok);
    const std::vector<fs::path> emfs = files(folder.path());
    ASSERT_EQ(emfs.size(), 1u);
    EXPECT_TRUE(drawnIn(emfs[0]).empty());
    EXPECT_TRUE(toUtf8(emfs[0].filename().wstring()).ends_with("-p1.emf"));
}

TEST(GdiPrinter, MetafilesThatCannotBeMadeLeaveTheJobAsAFile) {
    ScratchFolder folder;
    // A single missing folder is made by the print, as the page test above shows; here its parent
    // is missing as well, so the metafiles fail and the job falls back to text.
    GdiPrinter printer(toMetafiles(folder.path(), folder.path() / "missing" / "deeper"));
    const PrintResult result = printer.print("ledger", kJob);
    EXPECT_FALSE(result.ok);
    expectKeptAsTheOneFile(folder.path(), result, "EMFにできなかったため");
}

TEST(GdiPrinter, ALongFolderGivesUpItsStartOnTheMessageLine) {
    const std::string file = "print-ledger-19930517-090500.txt";
    // This note comes to 76 bytes in Shift-JIS, 15 for the lead and its space, 13 for the folder,
    // 33 for the backslash and file, 15 for the rest, so it fits within 78 uncut.
    EXPECT_EQ(keptJobNote("印刷をファイル", "C:\\Users\\山田", file),
              "印刷をファイル C:\\Users\\山田\\" + file + " に保存しました");
    // The folder alone now takes 61 bytes and the note would take 124. Lead, file and ending need
    // 63, which leaves 15 for the mark and the folder's end.
    const std::string note =
        keptJobNote("印刷をファイル", "C:\\Users\\山田\\Documents\\まねきのはこ\\とても長いフォルダの名前", file);
    EXPECT_LE(sjisLength(note), 78u);
    EXPECT_NE(note.find(" …"), std::string::npos) << note;
    EXPECT_NE(note.find("の名前\\" + file + " に保存しました"), std::string::npos) << note;
}

}  // namespace
}  // namespace mabu::win32
