// The three prints as the print menu starts them: what is shown while the
// job goes out, the job itself, the printer's note, and the way back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "home/year_area_prompt.h"
#include "base/encoding.h"
#include "platform/desktop/spool_printer.h"
#include "print_fixtures.h"
#include "reports/detail_print.h"
#include "reports/memo_print.h"
#include "reports/totals_print.h"
#include "store/records/ledger_file.h"
#include "store/household/month_data.h"
#include "store/store_test_support.h"
#include "store/household/year_area.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// What print() was given, with the screen and the beep count at that moment; the program
// overwrites the screen afterwards, so it cannot be looked up later.
struct SentJob {
    std::string name, bytes;
    std::vector<std::string> guidanceRows;  // rows 16-18 as the job went out
    int busyColour = 0;                     // text colour at row 17, column 64
    int beepsBefore = 0;
};

// Takes the jobs, with a look at the screen as each goes out, and answers
// with a set result.
class RecordingPrinter : public Printer {
public:
    // Only references are kept, so the display and the backend must outlive the printer.
    RecordingPrinter(const Display& display, const headless::HeadlessBackend& backend)
        : display_(display), backend_(backend) {}
    PrintResult print(std::string_view name, std::string_view bytes) override {
        // The views are copied into strings, as the job is examined long after the call. Column 64
        // is the first cell of the busy text: the box text starts at column 59 and has five spaces
        // before it.
        SentJob job{std::string(name), std::string(bytes), {}, display_.text.cell(17, 64).colour,
                    backend_.beeps()};
        // substr counts from 0 and the screen's columns from 1, so 58 and 20 take columns 59 to
        // 78.
        for (int r = 16; r <= 18; ++r) job.guidanceRows.push_back(display_.text.rowText(r).substr(58, 20));
        jobs.push_back(std::move(job));
        return passOn ? passOn(name, bytes) : result;
    }
    PrintResult result;
    // Where set, the job goes on there and its result is the answer.
    std::function<PrintResult(std::string_view, std::string_view)> passOn;
    std::vector<SentJob> jobs;

private:
    const Display& display_;
    const headless::HeadlessBackend& backend_;
};

// The whole program on a scripted, headless machine with a temporary household. A test constructs
// it, books lines where it needs them, then calls run() and looks at the screen and the jobs.
// Members are built in the order they are declared, which matters: the backend takes the display
// and events, the printer takes both display and backend, and the machine takes them all.
struct PrintingHousehold {
    explicit PrintingHousehold(const std::string& script, PrintResult result = {})
        : backend(display, headless::parseScript(script), events),
          printer(display, backend),
          machine(display, Services{backend, backend, backend, printer, backend}) {
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "komoku.dat", folder.path() / "komoku.dat");
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf", folder.path() / "mabu.cnf");
        printer.result = std::move(result);
        state = std::make_unique<ProgramState>(machine, folder.path());
    }

    // Writes lines into the household's files by way of a ledger of its own, which is dropped at
    // the end. The program's state does not see them until it loads the month, so this comes
    // before run().
    void book(int month, std::initializer_list<LedgerLine> lines) {
        GuidanceYearAreaPrompt prompt(state->toolkit);
        // The year's data has to exist before one of its months can be loaded.
        ensureYearDataArea(folder.path(), 93, true, prompt, {});
        MonthLedger ledger;
        MonthMemos memos;
        loadMonth(folder.path(), 93, month, ledger, memos, {});
        for (const LedgerLine& line : lines) addLedgerLine(folder.path(), 93, month, ledger, line, {});
    }

    // Runs until the script is used up.
    void run() {
        // The script running out is the normal end: it is thrown from wherever the program waits
        // for a key, in startUp or mainLoop, and the screen stays as the last key left it. Coming
        // back from mainLoop means the program ended by itself, which counts as a failure.
        backend.runPrelude();
        try {
            startUp(*state);
            mainLoop(*state);
        } catch (const headless::ScriptExhausted&) {
            return;
        }
        ADD_FAILURE() << "the program ended";
    }

    std::string row(int r) const { return display.text.rowText(r); }
    int colour(int r, int c) const { return display.text.cell(r, c).colour; }

    test::TempFolder folder;
    std::ostringstream events;
    Display display{test::fonts()};
    headless::HeadlessBackend backend;
    RecordingPrinter printer;
    Machine machine;
    std::unique_ptr<ProgramState> state;
};

// The print menu opened, the month stepped down to April, entry n chosen.
std::string printEntry(int n) {
    // The cursor starts on the fourth entry, so entry 1 takes three steps left and entry 3 takes
    // one.
    return "key right 4\nkey return\nkey down\nkey left " + std::to_string(4 - n) + "\nkey return\n";
}

TEST(ReportsPrintScreens, EachPrintSendsTheWorkingMonthWithTheSystemDate) {
    struct Case {
        int entry;
        const char* busy;
        const char* jobName;
        std::string (*job)(const ProgramState&);
    };
    // The expected job is built only after the run, from the household the program itself loaded,
    // but with month 4 and the date written out, so a wrong month or date shows.
    const Case cases[] = {
        {1, "明細印刷中", "detail-93-04",
         [](const ProgramState& s) {
             const Household& h = s.household;
             return detailPrintJob(h.ledger, h.items, 4, "1993-05-17");
         }},
        {2, "集計印刷中", "totals-93-04",
         [](const ProgramState& s) {
             const Household& h = s.household;
             return totalsPrintJob(h.items, h.budgets, h.actuals, 4, "1993-05-17");
         }},
        {3, "メモ印刷中", "memo-93-04",
         [](const ProgramState& s) { return memoPrintJob(s.household.memos, 4, "1993-05-17"); }},
    };
    for (const Case& c : cases) {
        PrintingHousehold h(printEntry(c.entry));
        // The program starts in May, the month of the system date, and the script steps back to
        // April. With lines in both months, a print of the wrong one differs.
        h.book(4, {{"0402", 1, 1234, sjis("四月の米")}});
        h.book(5, {{"0501", 1, 999, sjis("五月")}});
        h.run();
        ASSERT_EQ(h.printer.jobs.size(), 1u) << c.busy;
        const SentJob& job = h.printer.jobs[0];
        EXPECT_EQ(job.name, c.jobName);
        EXPECT_EQ(job.bytes, c.job(*h.state)) << c.busy;
        // The first line is 67 spaces, 10 characters of date and CR LF, 79 bytes; checked
        // literally because the comparison above uses the program's own formatting.
        EXPECT_EQ(job.bytes.substr(0, 79), std::string(67, ' ') + "1993-05-17\r\n") << c.busy;
        EXPECT_NE(job.bytes.find(sjis("【  　４月度分")), std::string::npos) << c.busy;
        // Shown while it goes out: the busy text alone in the guidance box.
        EXPECT_EQ(job.guidanceRows, (std::vector<std::string>{std::string(20, ' '),
                                                               test::padded(std::string("     ") + c.busy, 20),
                                                               std::string(20, ' ')}))
            << c.busy;
        EXPECT_EQ(job.busyColour, 22) << c.busy;
        // The count was taken inside print(), so one more beep now means exactly one sounded after
        // the job had gone out.
        EXPECT_EQ(h.backend.beeps(), job.beepsBefore + 1) << c.busy << ": the beep comes after the job";
        // Back in the menu, its guidance replaces the busy text.
        EXPECT_EQ(h.row(17).substr(58, 20), sjis("を選択，[↑↓]キーで")) << c.busy;
    }
    // Only the detail print carries the ledger: April's line, not May's.
    PrintingHousehold h(printEntry(1));
    h.book(4, {{"0402", 1, 1234, sjis("四月の米")}});
    h.book(5, {{"0501", 1, 999, sjis("五月")}});
    h.run();
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    // Searched for in the bytes, since a job built by detailPrintJob would share any mistake about
    // months.
    EXPECT_NE(h.printer.jobs[0].bytes.find(sjis("四月の米")), std::string::npos);
    EXPECT_EQ(h.printer.jobs[0].bytes.find(sjis("五月")), std::string::npos);
}

TEST(ReportsPrintScreens, ThePrintersNoteOnTheMessageLine) {
    struct Case {
        const char* what;
        PrintResult result;
        std::string row20;
        int colour;  // of the note's first cell
    };
    // The row has 80 cells, the first and last kept blank, so 78 of the 100 x's are shown. A
    // character without a Shift-JIS form is dropped, not replaced. Colour 4 marks a failure even
    // where the job was saved, 7 everything else.
    const Case cases[] = {
        {"nothing to tell", {true, ""}, std::string(80, ' '), 7},
        {"sent", {true, "印刷をプリンタに送りました（lp）"}, test::padded(" 印刷をプリンタに送りました（lp）", 80), 7},
        {"spooler failed", {false, "lpが失敗したため print-x.txt に保存しました"},
         test::padded(" lpが失敗したため print-x.txt に保存しました", 80), 4},
        {"too long for the line", {false, std::string(100, 'x')}, " " + std::string(78, 'x') + " ", 4},
        {"no Shift-JIS form", {false, "lp\u2603 failed"}, test::padded(" lp failed", 80), 4},
    };
    // The same print with no note; the other runs must match it on each row above the message
    // line.
    PrintingHousehold quiet(printEntry(1));
    quiet.run();
    for (const Case& c : cases) {
        PrintingHousehold h(printEntry(1), c.result);
        h.run();
        EXPECT_EQ(h.row(20), c.row20) << c.what;
        EXPECT_EQ(h.colour(20, 2), c.colour) << c.what;
        for (int r = 1; r <= 19; ++r) EXPECT_EQ(h.row(r), quiet.row(r)) << c.what << ": row " << r;
    }
}

// The lp spooler is Linux's (Windows prints through GDI, tested in
// mabu_win32_tests).
#ifndef _WIN32
TEST(ReportsPrintScreens, AKeptPrintFileIsNamedWithItsFolder) {
    // The window backend's spooler, with an lp that fails: the job is kept
    // in the household folder, a folder under the home folder here.
    PrintingHousehold h(printEntry(3));
    const fs::path bin = h.folder.path() / "bin";
    fs::create_directories(bin);
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is made executable and run.
    std::ofstream(bin / "lp") << "#!/bin/sh\nexit 1\n";
    fs::permissions(bin / "lp", fs::perms::owner_all);
    // The parent of the household folder is given as the last option, which is why the note can
    // shorten the path to "~/".
    desktop::SpoolPrinter spool(
        desktop::SpoolOptions{"lp", bin.string(), h.folder.path(), std::chrono::seconds(20), false,
                          h.folder.path().parent_path().string()});
    // spool is captured by reference and has to live until run() returns.
    h.printer.passOn = [&](std::string_view name, std::string_view bytes) { return spool.print(name, bytes); };
    h.run();
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    const std::string shown = " " + sjis("lpが失敗したため ~/") + h.folder.path().filename().string() + "/print-memo-93-04-";
    EXPECT_EQ(h.row(20).substr(0, shown.size()), shown) << sjisToUtf8(h.row(20));
    const std::string tail = sjis("… に保存しました");
    // The tail ends at column 79 with a blank after it. It is 17 bytes long, so the comparison
    // starts at offset 62 and takes the last 18 cells.
    EXPECT_EQ(h.row(20).substr(79 - tail.size()), tail + " ") << "the whole line, " << sjisToUtf8(h.row(20));
    EXPECT_EQ(h.colour(20, 2), 4);
}
#endif

TEST(ReportsPrintScreens, LeavingThePrintMenuTakesTheNoteAway) {
    // Graphics, text and the colour of each cell, so that a note wiped to spaces but left in
    // another colour would still be found.
    const auto image = [](PrintingHousehold& h) {
        std::vector<std::string> rows;
        std::vector<int> colours;
        for (int r = 1; r <= 20; ++r) {
            rows.push_back(h.row(r));
            for (int c = 1; c <= 80; ++c) colours.push_back(h.colour(r, c));
        }
        return std::make_tuple(h.display.graphics.page(0), rows, colours);
    };
    // With an empty script the run stops at the first wait for a key, which gives the screen of a
    // fresh start.
    PrintingHousehold fresh("");
    fresh.run();
    // Prints entry 1 with a failing result, returns to the fourth entry to leave the print menu,
    // then moves on in the main menu until it looks as it did at the start.
    PrintingHousehold h("key right 4\nkey return\nkey left 3\nkey return\nkey right 3\nkey return\nkey right 2\n",
                        {false, "lpが失敗したため print-x.txt に保存しました"});
    h.run();
    // Without a job sent there would have been no note, and equal screens would prove nothing.
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    // Compared as a plain bool, so a failure does not print out the whole graphics page.
    EXPECT_TRUE(image(h) == image(fresh));
}

}  // namespace
}  // namespace mabu
