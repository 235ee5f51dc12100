#include "platform/desktop/pdf_job.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <vector>

#include "base/encoding.h"
#include "base/sjis.h"

namespace mabu::desktop {
namespace {

// A4 in points; 80 cells of 6 pt centred, lines 14 pt apart.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89;
constexpr double kCell = 6.0, kFontSize = 12.0, kLinePitch = 14.0;
constexpr double kLeft = (kPageWidth - 80 * kCell) / 2, kTop = 42.0;
constexpr int kLinesPerPage = static_cast<int>((kPageHeight - 2 * kTop) / kLinePitch);

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The best monospace font for Japanese, if it really has Japanese glyphs.
Pattern japaneseFont() {
    if (!FcInit()) return nullptr;
    Pattern want(FcNameParse(reinterpret_cast<const FcChar8*>("monospace:lang=ja")));
    if (!want) return nullptr;
    FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, want.get(), &result));
    FcCharSet* chars = nullptr;
    if (!found || FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &chars) != FcResultMatch) return nullptr;
    for (FcChar32 c : {0x3042u, 0x5BB6u, 0xFF15u, 0x3010u})  // あ 家 ５ 【
        if (!FcCharSetHasChar(chars, c)) return nullptr;
    return found;
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Sets the job's characters on the grid, page by page.
class PageSetter {
public:
    PageSetter(cairo_t* cr, cairo_scaled_font_t* font) : cr_(cr), font_(font) {}

    void character(std::string_view sjis) {
        page_ = Page::Used;
        const int cells = static_cast<int>(sjis.size());
        std::string utf8 = sjisToUtf8(sjis);
        if (utf8.empty()) utf8.push_back('?');
        cairo_glyph_t* glyphs = nullptr;
        int glyphCount = 0;
        const double x = kLeft + column_ * kCell;
        if (cairo_scaled_font_text_to_glyphs(font_, x, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                             &glyphCount, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
            for (int i = 0; i < glyphCount; ++i) {
                glyphs[i].x = x;
                line_.glyphs.push_back(glyphs[i]);
            }
            line_.text += utf8;
            line_.clusters.push_back({static_cast<int>(utf8.size()), glyphCount});
            cairo_glyph_free(glyphs);
        }
        column_ += cells;
    }
    void carriageReturn() {
        flushLine();
        column_ = 0;
        page_ = Page::Used;
    }
    void lineFeed() {
        flushLine();
        page_ = Page::Used;
        if (++row_ >= kLinesPerPage) endPage(Page::Broken);
    }
    // Right after a page ran full the paper already stands at a new page.
    void formFeed() {
        if (page_ != Page::Broken) endPage(Page::Fresh);
        page_ = Page::Fresh;
    }
    void finish() {
        if (page_ == Page::Used) endPage(Page::Fresh);
    }

private:
    struct Line {
        std::string text;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
    };

    // Fresh: nothing on it yet; Used: something is; Broken: fresh after
    // the last one ran full.
    enum class Page { Fresh, Used, Broken };

    void endPage(Page next) {
        flushLine();
        cairo_show_page(cr_);
        row_ = 0;
        page_ = next;
    }

    void flushLine() {
        if (line_.glyphs.empty()) return;
        const double y = kTop + kFontSize + row_ * kLinePitch;
        for (cairo_glyph_t& g : line_.glyphs) g.y = y;
        cairo_show_text_glyphs(cr_, line_.text.data(), static_cast<int>(line_.text.size()), line_.glyphs.data(),
                               static_cast<int>(line_.glyphs.size()), line_.clusters.data(),
                               static_cast<int>(line_.clusters.size()), cairo_text_cluster_flags_t{});
        line_ = {};
    }

    cairo_t* cr_;
    cairo_scaled_font_t* font_;
    Line line_;
    int column_ = 0, row_ = 0;
    Page page_ = Page::Fresh;
};

}  // namespace

std::optional<std::string> jobAsPdf(std::string_view sjisJob, std::string_view title) {
    const Pattern font = japaneseFont();
    if (!font) return std::nullopt;

    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, &pdf, kPageWidth, kPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "まねきのはこ");
    cairo_t* cr = cairo_create(surface);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font.get());
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, kFontSize);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);

    PageSetter pages(cr, scaled);
    for (std::size_t i = 0; i < sjisJob.size();) {
        const std::size_t n = charLength(sjisJob, i);
        const unsigned char b = static_cast<unsigned char>(sjisJob[i]);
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
    // Nothing after the closing form feed: no blank page.
    pages.finish();

    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_font_face_destroy(face);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) return std::nullopt;
    return pdf;
}

}  // namespace mabu::desktop
