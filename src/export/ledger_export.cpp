#include "export/ledger_export.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "store/ledger_reader.h"
#include "store/working_date.h"

namespace mabu {

namespace {

// UTF-8 of a Shift-JIS field without trailing ASCII or full-width spaces,
// control characters as spaces (no other program takes a line break there).
std::string plainText(std::string_view sjis, SjisDecoder& decoder) {
    std::string text;
    decoder.append(sjis, text);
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

int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

void appendTwoDigits(std::string& out, int n) {
    out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
}

}  // namespace

ExportItems exportItems(const ItemTable& table, SjisDecoder& decoder) {
    ExportItems items;
    for (int i = 0; i <= ItemCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        items.names[at] = plainText(table.rows[at].name, decoder);
        items.groups[at] = itemGroupName(i);
    }
    return items;
}

std::vector<std::string> addMonth(ExportBook& book, int year, int month, const std::vector<LedgerLine>& lines,
                                  SjisDecoder& decoder) {
    std::vector<std::string> warnings;
    const int calendarYear = fullYear(year);
    const std::size_t first = book.lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LedgerLine& line = lines[i];
        const std::string& key = line.dateKey;
        const bool digits =
            key.size() == 4 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) throw ExportDataError("a line's date is not MMDD: \"" + sjisToUtf8(key) + "\"");
        ExportLine out;
        out.year = calendarYear;
        out.month = twoDigits(key);
        out.day = twoDigits(std::string_view(key).substr(2));
        out.fileMonth = month;
        out.record = static_cast<int>(i) + 1;
        out.item = std::clamp(line.item, 0, ItemCount);
        out.amount = isIncomeItem(out.item) ? line.amount : -line.amount;
        out.note = plainText(line.note, decoder);
        out.key = key;
        out.notePlain = line.note;
        const bool monthOk = out.month >= 1 && out.month <= MonthCount;
        if (!monthOk || out.day < 1 || out.day > monthDays(year, out.month)) {
            if (!monthOk) out.month = month;
            out.day = out.day == 0 ? 1 : std::min(out.day, monthDays(year, out.month));
            out.note += (out.note.empty() ? "[日付 " : " [日付 ") + key + "]";
            warnings.push_back("line " + std::to_string(out.record) + " has the impossible date " + key +
                               "; written as " + isoDate(out) + " with the key in its note");
        }
        book.lines.push_back(std::move(out));
    }
    std::stable_sort(book.lines.begin() + static_cast<std::ptrdiff_t>(first), book.lines.end(),
                     [](const ExportLine& a, const ExportLine& b) {
                         return a.month != b.month ? a.month < b.month : a.day < b.day;
                     });
    if (book.firstYear == 0) {
        book.firstYear = calendarYear;
        book.firstMonth = month;
    }
    if (book.years.empty() || book.years.back() != calendarYear) book.years.push_back(calendarYear);
    book.lastYear = calendarYear;
    book.lastMonth = month;
    return warnings;
}

std::string itemGroupName(int item) {
    if (item >= FirstFoodItem && item <= LastFoodItem) return "食費";
    if (item >= FirstExpenseItem && item <= LastExpenseItem) return "支出";
    if (isIncomeItem(item)) return "収入";
    return "";
}

std::string isoDate(const ExportLine& line) {
    std::string text = std::to_string(line.year);
    text += '-';
    appendTwoDigits(text, line.month);
    text += '-';
    appendTwoDigits(text, line.day);
    return text;
}

namespace {
template <typename Number>
std::string shortestFixed(Number value) {
    if (value == 0) return "0";
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string amountText(float value) { return shortestFixed(value); }
std::string amountText(double value) { return shortestFixed(value); }

}  // namespace mabu
