#pragma once
// Small cuts and fills of byte texts in the old BASIC manner (LEFT$, RIGHT$,
// SPACE$), and their Shift-JIS aware forms for fields of characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace mabu {

// count blanks (SPACE$).
std::string spaces(std::size_t count);

// The first count bytes of the text, or all of a shorter one (LEFT$).
std::string leftCut(std::string_view text, std::size_t count);

// The last count bytes of the text, or all of a shorter one (RIGHT$).
std::string rightCut(std::string_view text, std::size_t count);

// The text right-aligned in width bytes, filled on the left with fill; a
// longer text keeps its last width bytes: RIGHT$(STRING$(width, fill) +
// text, width).
std::string rightField(std::string_view text, std::size_t width, char fill = ' ');

// The text left-aligned in exactly width bytes: cut after width bytes or
// filled with blanks on the right. For byte fields of the data files.
std::string leftField(std::string_view text, std::size_t width);

// leftField for Shift-JIS text: a double-byte character split by the cut
// becomes a blank, so the field never ends in half a character. A lone lead
// byte at the text's end is read as followed by the fill blanks.
std::string blankField(std::string_view text, std::size_t width);

// The first whole characters of a Shift-JIS text that fit into cells
// columns (bytes); nothing is filled.
std::string_view fitCells(std::string_view text, std::size_t cells);

// fitCells for a text shown in a fixed field, so that a longer one never
// runs on past it: a double-byte character split by the cut becomes a
// space; not padded.
std::string cutToField(std::string_view text, std::size_t width);

}  // namespace mabu
