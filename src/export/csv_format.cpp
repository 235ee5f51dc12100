#include "export/csv_format.h"

#include <algorithm>
#include <set>

namespace mabu {

namespace {

// Quoted when the text holds a comma, a quote or a line end; quotes inside
// are doubled.
void appendCsvField(std::string& out, std::string_view text) {
    const bool plain = std::none_of(text.begin(), text.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendQuotedDoubled(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string homeBankField(std::string_view text) {
    const auto quotes = std::count(text.begin(), text.end(), '"');
    const bool semicolon = text.find(';') != std::string_view::npos;
    std::string out;
    if (quotes == 0 && !semicolon) return std::string(text);
    if (quotes == 1 || (quotes == 0 && semicolon)) {
        appendQuotedDoubled(out, text);
        return out;
    }
    if (quotes % 2 == 0 && !semicolon && text.front() != '"' && text.back() != '"' &&
        text.find("\"\"") == std::string_view::npos)
        return std::string(text);
    std::string wide;
    for (char c : text) {
        if (c == '"') wide += "\xEF\xBC\x82";  // ＂
        else wide += c;
    }
    return homeBankField(wide);
}

std::string csvText(const ExportBook& book, const CsvOptions& options) {
    std::string out;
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

// date;payment;info;payee;memo;amount;category;tags
std::string homeBankText(const ExportBook& book) {
    std::array<std::string, kItemCount + 1> categories;
    for (std::size_t i = 0; i < categories.size(); ++i) categories[i] = homeBankField(book.items.names[i]);
    std::string out;
    out.reserve(book.lines.size() * 64);
    for (const ExportLine& l : book.lines) {
        appendIsoDate(out, l);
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

// The account first, then the categories the lines use with their kind
// (a refund-only expense item stays an expense), then the transactions.
std::string qifText(const ExportBook& book) {
    std::string out = "!Account\nN現金\nTCash\n^\n";
    std::vector<bool> used(kItemCount + 1, false);
    for (const ExportLine& l : book.lines) used[static_cast<std::size_t>(l.item)] = true;
    std::set<std::string> listed;
    bool heading = false;
    for (int i = 0; i <= kItemCount; ++i) {
        const std::string& name = book.items.names[static_cast<std::size_t>(i)];
        if (!used[static_cast<std::size_t>(i)] || name.empty() || !listed.insert(name).second) continue;
        if (!heading) out += "!Type:Cat\n";
        heading = true;
        out += 'N' + name + '\n' + (isIncomeItem(i) ? "I" : "E") + "\n^\n";
    }
    out += "!Type:Cash\n";
    out.reserve(out.size() + book.lines.size() * 64);
    for (const ExportLine& l : book.lines) {
        out += 'D';
        appendIsoDate(out, l);
        out += "\nT";
        out += amountText(l.amount);
        out += '\n';
        if (const std::string_view note = book.note(l); !note.empty()) {
            out += 'M';
            out += note;
            out += '\n';
        }
        out += 'L';
        out += book.items.names[static_cast<std::size_t>(l.item)];
        out += "\n^\n";
    }
    return out;
}

}  // namespace mabu
