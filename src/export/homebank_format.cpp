/*
 * Writes the export book as semicolon-separated lines for HomeBank, with item names and notes both
 * shaped by homeBankField.
 */
#include "export/homebank_format.h"

#include <algorithm>
#include <array>

namespace mabu {

std::string homeBankField(std::string_view text) {
    const auto quotes = std::count(text.begin(), text.end(), '"');
    const bool semicolon = text.find(';') != std::string_view::npos;
    std::string out;
    if (quotes == 0 && !semicolon) return std::string(text);
    if (quotes == 1 || (quotes == 0 && semicolon)) {
        appendQuoted(out, text);
        return out;
    }
    // At least two quotes are present by now, so the text is not empty and front and back may be
    // read.
    if (quotes % 2 == 0 && !semicolon && text.front() != '"' && text.back() != '"' &&
        text.find("\"\"") == std::string_view::npos)
        return std::string(text);
    std::string wide;
    for (char c : text) {
        if (c == '"') wide += "\xEF\xBC\x82";  // ＂
        else wide += c;
    }
    // No plain quote is left in the text, so this second call ends in one of the first two cases
    // and goes no deeper.
    return homeBankField(wide);
}

// date;payment;info;payee;memo;amount;category;tags
std::string homeBankText(const ExportBook& book) {
    std::array<std::string, kItemCount + 1> categories;
    // Each name is shaped once here, not again for every line that uses it.
    for (std::size_t i = 0; i < categories.size(); ++i) categories[i] = homeBankField(book.items.names[i]);
    std::string out;
    out.reserve(book.lines.size() * 64);
    for (const ExportLine& l : book.lines) {
        appendIsoDate(out, l);
        // Payment is 0, and info and payee stay empty; the note follows as the memo.
        out += ";0;;;";
        out += homeBankField(book.note(l));
        out += ';';
        out += amountText(l.amount);
        out += ';';
        out += categories[static_cast<std::size_t>(l.item)];
        out += ";\n";
    }
    return out;
}

}  // namespace mabu
