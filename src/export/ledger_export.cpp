/*
 * Turns a month's stored ledger lines into the common form the output formats are written from,
 * with helpers for their dates, amounts and quotes. addMonth checks each date key, signs the
 * amount, hashes the stored bytes and appends the note to the book's one buffer, where the line
 * keeps just an offset and a size. It sorts only the lines it added, so months have to be added
 * oldest first; nothing reorders them or corrects the first and last month afterwards.
 */
#include "export/ledger_export.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <numeric>

#include "store/records/ledger_reader.h"
#include "store/household/working_date.h"

namespace mabu {

namespace {

// Control characters as spaces (no other program takes a line break in a
// field), then trailing ASCII and full-width spaces cut, from `from` on.
void plainTail(std::string& text, std::size_t from) {
    // Starts at `from` because a shared buffer holds earlier notes in front. The cast matters
    // where char is signed: UTF-8 bytes from 0x80 up would be negative and turn into spaces.
    for (std::size_t i = from; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F) text[i] = ' ';
    std::size_t end = text.size();
    // Both kinds of space may alternate, so each cut looks again from the new end. The bounds keep
    // it from eating into the text before `from`.
    for (;;) {
        if (end > from && text[end - 1] == ' ') {
            --end;
        } else if (end >= from + 3 && text.compare(end - 3, 3, "\xE3\x80\x80") == 0) {
            end -= 3;
        } else {
            break;
        }
    }
    text.resize(end);
}

// UTF-8 of a Shift-JIS field, made plain.
std::string plainText(std::string_view sjis, SjisDecoder& decoder) {
    std::string text;
    decoder.append(sjis, text);
    plainTail(text, 0);
    return text;
}

constexpr std::uint32_t fnv1a(std::string_view bytes, std::uint32_t hash = 2166136261u) {
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// A hash of a line's stored bytes, the same on every machine.
std::uint32_t contentHash(const LedgerLine& line) {
    const auto amount = std::bit_cast<std::uint32_t>(line.amount);
    // Shifts put the low byte first whatever the machine's byte order. The OFX transaction ids are
    // made from this hash, so a change of layout, even of the two zero bytes, would give lines
    // already imported new ids.
    const char numbers[8] = {static_cast<char>(line.item), static_cast<char>(line.item >> 8),
                             static_cast<char>(amount),    static_cast<char>(amount >> 8),
                             static_cast<char>(amount >> 16), static_cast<char>(amount >> 24),
                             0, 0};
    return fnv1a(line.note, fnv1a(std::string_view(numbers, sizeof numbers), fnv1a(line.dateKey)));
}

int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

void appendTwoDigits(std::string& out, int n) {
    out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
}

}  // namespace

ExportItems exportItems(const ItemTable& table, SjisDecoder& decoder) {
    ExportItems items;
    for (int i = 0; i <= kItemCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        items.names[at] = plainText(table.rows[at].name, decoder);
        items.groups[at] = itemGroupName(i);
        items.active[at] = isActiveItem(table, i);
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
        out.item = std::clamp(line.item, 0, kItemCount);
        // Every item but the income ones is negated, item 0 too, so a refund stored as a negative
        // expense comes out positive.
        out.amount = isIncomeItem(out.item) ? line.amount : -line.amount;
        out.contentHash = contentHash(line);
        out.noteAt = static_cast<std::uint32_t>(book.notes.size());
        decoder.append(line.note, book.notes);
        plainTail(book.notes, out.noteAt);
        const bool monthOk = out.month >= 1 && out.month <= kMonthCount;
        // monthDays is asked only once the month is known to be valid. In April's file, key 1305
        // becomes 5 April and 0431 becomes 30 April, and the note gains the key, as in "[日付
        // 1305]".
        if (!monthOk || out.day < 1 || out.day > monthDays(year, out.month)) {
            if (!monthOk) out.month = month;
            out.day = out.day == 0 ? 1 : std::min(out.day, monthDays(year, out.month));
            book.notes += (book.notes.size() == out.noteAt ? "[日付 " : " [日付 ") + key + "]";
            warnings.push_back("line " + std::to_string(out.record) + " has the impossible date " + key +
                               "; written as " + isoDate(out) + " with the key in its note");
        }
        out.noteSize = static_cast<std::uint32_t>(book.notes.size() - out.noteAt);
        // The NUL is not counted in noteSize; it ends the text for noteText.
        book.notes += '\0';
        book.lines.push_back(out);
    }
    // Notes stay where they are, since lines find them by offset.
    std::stable_sort(book.lines.begin() + static_cast<std::ptrdiff_t>(first), book.lines.end(),
                     [](const ExportLine& a, const ExportLine& b) {
                         return a.month != b.month ? a.month < b.month : a.day < b.day;
                     });
    // Year 0 means no month was added yet; a month without lines counts too.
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
    if (item >= kFirstFoodItem && item <= kLastFoodItem) return "食費";
    if (item >= kFirstExpenseItem && item <= kLastExpenseItem) return "支出";
    if (isIncomeItem(item)) return "収入";
    return "";
}

void appendIsoDate(std::string& out, const ExportLine& line) {
    out += std::to_string(line.year);
    out += '-';
    appendTwoDigits(out, line.month);
    out += '-';
    appendTwoDigits(out, line.day);
}

std::string isoDate(const ExportLine& line) {
    std::string text;
    appendIsoDate(text, line);
    return text;
}

namespace {
template <typename Number>
std::string shortestFixed(Number value) {
    // Catches minus zero as well, which a zero expense becomes when negated and which would print
    // as "-0".
    if (value == 0) return "0";
    char buffer[400];
    // Fixed form keeps a million as 1000000 instead of 1e+06. The buffer holds even the longest
    // double in this form, so the result needs no error check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}
}  // namespace

// A float stays a float here: 0.1f gives "0.1", but widened to double it would give
// "0.10000000149011612".
std::string amountText(float value) { return shortestFixed(value); }
std::string amountText(double value) { return shortestFixed(value); }

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace mabu
