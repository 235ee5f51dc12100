/*
 * Splits a Shift-JIS print job into pages of text runs, each with the row and column where it
 * starts. jobPages walks the job one character at a time and turns control codes into calls on
 * PageSetter, which keeps the paper position. finish must be the last call, as it moves the pages
 * out.
 */
#include "platform/print_pages.h"

#include "base/sjis.h"

namespace mabu {
namespace {

class PageSetter {
public:
    void character(std::string_view sjis) {
        page_ = Page::Used;
        if (run_.characters.empty()) {
            run_.row = row_;
            run_.column = column_;
        }
        run_.characters.emplace_back(sjis);
        // Columns are counted in bytes, so a double-byte character takes two.
        column_ += static_cast<int>(sjis.size());
    }
    void carriageReturn() {
        endRun();
        column_ = 0;
        page_ = Page::Used;
    }
    // Moves down without touching the column: text after a bare line feed goes on at the same
    // column, one row lower.
    void lineFeed() {
        endRun();
        page_ = Page::Used;
        if (++row_ >= print_grid::kLinesPerPage) endPage(Page::Broken);
    }
    // Right after a page ran full the paper already stands at a new page.
    void formFeed() {
        // A form feed on a Fresh page gives a blank page, so two in a row after text leave one
        // empty page; on a Broken page it adds none.
        if (page_ != Page::Broken) endPage(Page::Fresh);
        page_ = Page::Fresh;
    }
    std::vector<JobPage> finish() {
        // A page that nothing has touched is not put out, so an empty job has no pages.
        if (page_ == Page::Used) endPage(Page::Fresh);
        return std::move(pages_);
    }

private:
    // Fresh: nothing on it yet; Used: something is; Broken: fresh after
    // the last one ran full.
    enum class Page { Fresh, Used, Broken };

    void endRun() {
        if (!run_.characters.empty()) current_.push_back(std::move(run_));
        run_ = {};
    }
    void endPage(Page next) {
        endRun();
        pages_.push_back(std::move(current_));
        current_ = {};
        row_ = 0;
        page_ = next;
    }

    std::vector<JobPage> pages_;
    JobPage current_;
    PageRun run_;
    int column_ = 0, row_ = 0;
    Page page_ = Page::Fresh;
};

}  // namespace

std::vector<JobPage> jobPages(std::string_view sjisJob) {
    PageSetter pages;
    for (std::size_t i = 0; i < sjisJob.size();) {
        const std::size_t n = charLength(sjisJob, i);
        const unsigned char b = static_cast<unsigned char>(sjisJob[i]);
        // Control codes not named here, and 0x7F, are skipped without moving the position.
        if (b == '\r')
            pages.carriageReturn();
        else if (b == '\n')
            pages.lineFeed();
        else if (b == '\f')
            pages.formFeed();
        else if (b >= 0x20 && b != 0x7F)
            pages.character(sjisJob.substr(i, n));
        i += n;
    }
    return pages.finish();
}

}  // namespace mabu
