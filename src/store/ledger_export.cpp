/*
 * Turns ledger lines into text in two steps: prepare brings a line into one common form (full
 * date, signed amount, cleaned UTF-8 text), and csvLine, homeBankLine or qifRecord lays that form
 * out. The rules on dates, signs and characters therefore hold for all three formats alike. A
 * caller puts exportPreamble once at the front and adds exportMonth for each month; lines are
 * sorted within a month only, so the order of the months is the caller's.
 */
#include "store/ledger_export.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "platform/encoding.h"
#include "store/ledger_reader.h"

namespace mabu {

namespace {

// UTF-8 of a Shift-JIS field without trailing ASCII or full-width spaces,
// control characters as spaces (no other program takes a line break there).
std::string plainText(std::string_view sjis) {
    std::string text = sjisToUtf8(sjis);
    // In UTF-8 every byte of a multi-byte character is 0x80 or above, so this byte test hits real
    // control characters only. It runs before the trimming so that a trailing line break goes too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    static constexpr std::string_view kWideSpace = "\xE3\x80\x80";
    for (;;) {
        if (!text.empty() && text.back() == ' ') {
            text.pop_back();
        } else if (text.size() >= kWideSpace.size() &&
                   std::string_view(text).substr(text.size() - kWideSpace.size()) == kWideSpace) {
            text.resize(text.size() - kWideSpace.size());
        } else {
            return text;
        }
    }
}

// Whole yen as plain digits; anything else in the shortest exact form.
std::string amountText(float value) {
    // Catches negative zero as well, which prepare makes from an expense of 0 and to_chars would
    // write as "-0".
    if (value == 0.0f) return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

bool isIncome(int item) { return item >= FirstIncomeItem && item <= LastIncomeItem; }

// Quoted when the text holds the separator, a quote or a line end; quotes
// inside are doubled.
std::string field(const std::string& text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

struct Line {
    std::string date;  // YYYY-MM-DD
    int item = 0;
    std::string name;
    std::string group;
    std::string amount;
    std::string note;
};

Line prepare(const ItemTable& items, int year, const LedgerLine& line) {
    const std::string& key = line.dateKey;
    const bool digits =
        key.size() == 4 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) throw ExportDataError("a line's date is not MMDD: \"" + sjisToUtf8(key) + "\"");
    Line out;
    out.date = std::to_string(fullYear(year)) + '-' + key.substr(0, 2) + '-' + key.substr(2, 2);
    out.item = line.item;
    // The number is clamped for the lookup only, to stay within the rows: item 40 reads the name
    // in row 28 but is still written as 40.
    out.name = plainText(items.rows[static_cast<std::size_t>(std::clamp(line.item, 0, ItemCount))].name);
    out.group = itemGroupName(line.item);
    // Every item outside the income group is negated: 1500 on item 3 goes out as -1500, on item 23
    // as 1500.
    out.amount = amountText(isIncome(line.item) ? line.amount : -line.amount);
    out.note = plainText(line.note);
    return out;
}

std::string csvLine(const Line& l) {
    return l.date + ',' + std::to_string(l.item) + ',' + field(l.name, ',') + ',' + l.group + ',' + l.amount + ',' +
           field(l.note, ',') + "\r\n";
}

// date;payment;info;payee;memo;amount;category;tags
std::string homeBankLine(const Line& l) {
    return l.date + ";0;;;" + field(l.note, ';') + ';' + l.amount + ';' + field(l.name, ';') + ";\n";
}

std::string qifRecord(const Line& l) {
    std::string record = "D" + l.date + "\nT" + l.amount + "\n";
    // A note cannot break the record, since plainText has turned its line ends into spaces; an
    // empty one gets no M line.
    if (!l.note.empty()) record += "M" + l.note + "\n";
    return record + "L" + l.name + "\n^\n";
}

}  // namespace

std::string itemGroupName(int item) {
    if (item >= FirstFoodItem && item <= LastFoodItem) return "食費";
    if (item >= FirstExpenseItem && item <= LastExpenseItem) return "支出";
    if (isIncome(item)) return "収入";
    return "";
}

std::string exportPreamble(ExportFormat format) {
    switch (format) {
    case ExportFormat::Csv: return "日付,科目番号,科目,区分,金額,明細\r\n";
    case ExportFormat::HomeBank: return "";
    case ExportFormat::Qif: return "!Type:Cash\n";
    }
    return "";
}

std::string exportMonth(ExportFormat format, const ItemTable& items, const ExportMonth& month) {
    std::vector<std::size_t> order(month.lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indexes are sorted, not the lines, so month stays untouched. MMDD keys compared as text fall
    // in date order ("0131" before "0201"), and only a stable sort keeps the lines of one day as
    // they were.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return month.lines[a].dateKey < month.lines[b].dateKey;
    });
    std::string text;
    for (std::size_t i : order) {
        const Line line = prepare(items, month.year, month.lines[i]);
        switch (format) {
        case ExportFormat::Csv: text += csvLine(line); break;
        case ExportFormat::HomeBank: text += homeBankLine(line); break;
        case ExportFormat::Qif: text += qifRecord(line); break;
        }
    }
    return text;
}

}  // namespace mabu
