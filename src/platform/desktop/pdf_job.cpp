/*
 * Turns a Shift_JIS print job into a PDF held in memory. A Japanese font is looked up first, and
 * without one there is no PDF. The job is then split into pages of runs, each run is placed on the
 * character grid, and cairo streams the finished bytes into a string.
 */
#include "platform/desktop/pdf_job.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <vector>

#include "base/encoding.h"
#include "platform/print_pages.h"

namespace mabu::desktop {
namespace {

using namespace print_grid;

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
    // The character set belongs to the pattern, so it is not freed here.
    if (!found || FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &chars) != FcResultMatch) return nullptr;
    // Fontconfig returns the nearest font even when none fits, so a few sample characters must be
    // present.
    for (FcChar32 c : {0x3042u, 0x5BB6u, 0xFF15u, 0x3010u})  // あ 家 ５ 【
        if (!FcCharSetHasChar(chars, c)) return nullptr;
    return found;
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Sets one run's characters, each at its cells, as one piece of text that
// can be searched and copied.
void showRun(cairo_t* cr, cairo_scaled_font_t* font, const PageRun& run) {
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    // Glyphs are placed by their baseline, so row 0 lies one font size below the top margin.
    const double y = kTop + kFontSize + run.row * kLinePitch;
    int column = run.column;
    for (const std::string& sjis : run.characters) {
        std::string utf8 = sjisToUtf8(sjis);
        if (utf8.empty()) utf8.push_back('?');
        cairo_glyph_t* found = nullptr;
        int count = 0;
        const double x = kLeft + column * kCell;
        if (cairo_scaled_font_text_to_glyphs(font, x, 0, utf8.data(), static_cast<int>(utf8.size()), &found, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
            // Only the glyph index is taken; the position comes from the grid, not from the font's
            // own advance widths.
            for (int i = 0; i < count; ++i) glyphs.push_back({found[i].index, x, y});
            text += utf8;
            // Text, glyphs and clusters grow together, because cairo requires the cluster counts
            // to add up to both totals.
            clusters.push_back({static_cast<int>(utf8.size()), count});
            cairo_glyph_free(found);
        }
        // A character takes as many cells as it has Shift_JIS bytes: after a two-byte one at
        // column 4 the next stands at 6. This also holds when no glyph was found, so the rest
        // stays aligned.
        column += static_cast<int>(sjis.size());
    }
    if (glyphs.empty()) return;
    cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t{});
}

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
    // Borrowed from cr, so it is not destroyed here; fetched only after face and size are set,
    // since it reflects both.
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);

    for (const JobPage& page : jobPages(sjisJob)) {
        for (const PageRun& run : page) showRun(cr, scaled, run);
        cairo_show_page(cr);
    }

    // Cairo keeps its first error, so one check after the last page covers all the drawing. It
    // must come before cr is destroyed.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_font_face_destroy(face);
    cairo_destroy(cr);
    // Finishing writes the rest of the document through appendTo, so pdf is complete, and the
    // surface's status final, only after this.
    cairo_surface_finish(surface);
    const bool written = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) return std::nullopt;
    return pdf;
}

}  // namespace mabu::desktop
