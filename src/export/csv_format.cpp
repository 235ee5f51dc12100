/*
 * Builds the whole CSV text in memory: an optional byte order mark, one header line, then one
 * record per ledger line, each ended by CR LF. Item names and notes pass through the quoting
 * check; the other fields are written as they come.
 */
#include "export/csv_format.h"

#include <algorithm>

namespace mabu {

namespace {

// Quoted when the text holds a comma, a quote or a line end; quotes inside
// are doubled.
void appendCsvField(std::string& out, std::string_view text) {
    // A note reading 5" nail, red fails this test and is written as "5"" nail, red".
    const bool plain = std::none_of(text.begin(), text.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
    if (plain) {
        out += text;
        return;
    }
    appendQuoted(out, text);
}

}  // namespace

std::string csvText(const ExportBook& book, const CsvOptions& options) {
    std::string out;
    // 64 bytes a line is only an estimate to save regrowth; longer text still fits.
    out.reserve(book.lines.size() * 64 + 64);
    if (options.bom) out += "\xEF\xBB\xBF";
    out += options.header == CsvHeader::English ? "date,item_no,item,group,amount,note\r\n"
                                                : "日付,科目番号,科目,区分,金額,明細\r\n";
    for (const ExportLine& l : book.lines) {
        const auto item = static_cast<std::size_t>(l.item);
        appendIsoDate(out, l);
        out += ',';
        out += std::to_string(l.item);
        out += ',';
        appendCsvField(out, book.items.names[item]);
        out += ',';
        out += book.items.groups[item];
        out += ',';
        out += amountText(l.amount);
        out += ',';
        appendCsvField(out, book.note(l));
        out += "\r\n";
    }
    return out;
}

}  // namespace mabu
