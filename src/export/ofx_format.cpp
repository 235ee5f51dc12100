#include "export/ofx_format.h"

#include <cstdint>

#include "store/household/working_date.h"

namespace mabu {

namespace {

// SGML text: the three characters that would open a tag or an entity.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
}

// At most `limit` UTF-8 characters (OFX counts characters: NAME is A-32).
std::string_view firstCharacters(std::string_view text, std::size_t limit) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < limit; ++n) {
        // Takes one lead byte and then its continuation bytes (10xxxxxx), so a cut falls between
        // characters. A limit of 2 on "食費x" returns six bytes.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

// Digits of n, zero-padded to width (n is never negative here).
void appendDigits(std::string& out, unsigned n, int width) {
    char digits[16];
    int i = 0;
    // Digits are collected from the last to the first and then written backwards: 7 with width 3
    // is stored as 7, 0, 0 and comes out as "007". The width is a minimum, so record 1234 keeps
    // its four digits.
    do digits[i++] = static_cast<char>('0' + n % 10), n /= 10;
    while (n > 0 || i < width);
    while (i > 0) out += digits[--i];
}

void appendOfxDate(std::string& out, int year, int month, int day) {
    appendDigits(out, static_cast<unsigned>(year), 4);
    appendDigits(out, static_cast<unsigned>(month), 2);
    appendDigits(out, static_cast<unsigned>(day), 2);
}

std::string ofxDate(int year, int month, int day) {
    std::string text;
    appendOfxDate(text, year, month, day);
    return text;
}

// "199912-5983184b-1": the year and month of the line's file, the hash of
// its stored bytes, and which of the file's identical lines it is. Nothing
// depends on the line's place in its file, which changes whenever an
// earlier day is booked and the month is sorted again.
void appendTransactionId(std::string& out, const ExportLine& line, int count) {
    appendDigits(out, static_cast<unsigned>(line.year), 4);
    appendDigits(out, static_cast<unsigned>(line.fileMonth), 2);
    out += '-';
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(line.contentHash >> shift) & 0xF];
    out += '-';
    appendDigits(out, static_cast<unsigned>(count), 1);
}

bool sameFile(const ExportLine& a, const ExportLine& b) { return a.year == b.year && a.fileMonth == b.fileMonth; }

// Identical lines share their date, so they stand together among the
// file's lines of that day.
bool sameDay(const ExportLine& a, const ExportLine& b) {
    return sameFile(a, b) && a.month == b.month && a.day == b.day;
}

// The hash decides almost always; the line's fields settle a collision.
bool identical(const ExportBook& book, const ExportLine& a, const ExportLine& b) {
    return a.contentHash == b.contentHash && a.item == b.item && a.amount == b.amount &&
           book.note(a) == book.note(b);
}

// The last day of a calendar year's month (the program's leap rule holds
// for 1990-2089, the years a household folder can name).
int lastDay(int year, int month) { return monthDays(year % 100, month); }

}  // namespace

std::string ofxText(const ExportBook& book) {
    const bool any = book.firstYear != 0;
    const std::string start = any ? ofxDate(book.firstYear, book.firstMonth, 1) : "19900101";
    const std::string end = any ? ofxDate(book.lastYear, book.lastMonth, lastDay(book.lastYear, book.lastMonth))
                                : "19900101";
    double balance = 0;
    if (book.closingBalance) balance = *book.closingBalance;
    else for (const ExportLine& l : book.lines) balance += l.amount;

    std::string out =
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n"
        "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
        "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
        "<DTSERVER>" + end + "\r\n<LANGUAGE>JPN\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n"
        "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>0\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
        "<STMTRS>\r\n<CURDEF>JPY\r\n<BANKACCTFROM>\r\n<BANKID>MABU\r\n<ACCTID>CASH\r\n<ACCTTYPE>CHECKING\r\n"
        "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>" + start + "\r\n<DTEND>" + end + "\r\n";
    out.reserve(out.size() + book.lines.size() * 160 + 256);
    std::size_t dayStart = 0;
    for (std::size_t i = 0; i < book.lines.size(); ++i) {
        const ExportLine& l = book.lines[i];
        if (!sameDay(book.lines[dayStart], l)) dayStart = i;
        int count = 1;
        for (std::size_t j = dayStart; j < i; ++j) count += identical(book, book.lines[j], l);
        out += "<STMTTRN>\r\n<TRNTYPE>";
        out += l.amount < 0 ? "DEBIT" : "CREDIT";
        out += "\r\n<DTPOSTED>";
        appendOfxDate(out, l.year, l.month, l.day);
        out += "\r\n<TRNAMT>";
        out += amountText(l.amount);
        out += "\r\n<FITID>";
        appendTransactionId(out, l, count);
        const std::string& name = book.items.names[static_cast<std::size_t>(l.item)];
        if (!name.empty()) {
            out += "\r\n<NAME>";
            appendEscaped(out, firstCharacters(name, 32));
        }
        // Written also when empty: KMyMoney fills a missing memo with the name.
        out += "\r\n<MEMO>";
        appendEscaped(out, firstCharacters(book.note(l), 255));
        out += "\r\n</STMTTRN>\r\n";
    }
    out += "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>" + amountText(balance) +
           "\r\n<DTASOF>" + end + "\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    return out;
}

}  // namespace mabu
