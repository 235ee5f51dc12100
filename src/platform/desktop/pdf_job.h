#pragma once
// A print job laid out on paper as the old printer put it there, as a PDF
// for spoolers: the desktop's text filters know no fixed grid of half- and
// full-width cells and often no Japanese font, so the job is set here.
#include <optional>
#include <string>
#include <string_view>

namespace mabu::desktop {

// The job's pages on their grid of half-width cells (jobPages, in
// platform/print_pages.h; a double-byte character takes two) as A4 pages.
// The text is real text (a Japanese font found through fontconfig,
// embedded), so it can be searched and copied. nullopt when no installed
// font has Japanese characters, or the PDF cannot be made.
std::optional<std::string> jobAsPdf(std::string_view sjisJob, std::string_view title);

}  // namespace mabu::desktop
