/*
 * Translates ledger lines to and from their fixed binary record and checks the line count in a
 * file's first record. Encoding and decoding use the same offsets and the same item check, so a
 * layout change has to reach both. The 16-bit helpers serve the item field, and reading the count
 * uses them too.
 */
#include "store/records/ledger_record.h"

#include "format/text_cuts.h"
#include "base/fatal_error.h"
#include "store/records/mbf.h"

namespace mabu {

namespace {

constexpr std::size_t kItemOffset = 4;
constexpr std::size_t kAmountOffset = 6;
constexpr std::size_t kNoteOffset = 10;

void checkItem(int item) {
    if (item < 0 || item > kItemCount) throw FatalError(ErrorCode::SubscriptOutOfRange);
}

}  // namespace

std::int16_t readInt16(std::string_view bytes) {
    const auto lo = static_cast<std::uint8_t>(bytes[0]);
    const auto hi = static_cast<std::uint8_t>(bytes[1]);
    // Low byte first: 2C 01 gives 300 and FF FF gives -1. Going through uint8_t keeps bytes from
    // 0x80 up from being sign-extended.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void putInt16(std::string& bytes, std::size_t offset, std::int16_t value) {
    // Overwrites in place, so the string must already reach offset + 2.
    const auto u = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<char>(u & 0xFF);
    bytes[offset + 1] = static_cast<char>(u >> 8);
}

std::string encodeLedgerRecord(const LedgerLine& line) {
    checkItem(line.item);
    const MbfBytes amount = toMbf(line.amount);
    std::string record = leftField(line.dateKey, kDateKeyBytes);
    // Makes room for item and amount, which are written by index, and lets the note start at byte
    // 10.
    record.resize(kNoteOffset);
    putInt16(record, kItemOffset, static_cast<std::int16_t>(line.item));
    for (std::size_t k = 0; k < amount.size(); ++k) record[kAmountOffset + k] = static_cast<char>(amount[k]);
    record += leftField(line.note, kNoteBytes);
    return record;
}

// Expects a whole record, as the amount bytes are read by plain index.
LedgerLine decodeLedgerRecord(std::string_view record) {
    LedgerLine line;
    line.item = readInt16(record.substr(kItemOffset));
    checkItem(line.item);
    line.dateKey = std::string(record.substr(0, kDateKeyBytes));
    MbfBytes amount{};
    for (std::size_t k = 0; k < amount.size(); ++k) amount[k] = static_cast<std::uint8_t>(record[kAmountOffset + k]);
    line.amount = fromMbf(amount);
    line.note = std::string(record.substr(kNoteOffset, kNoteBytes));
    return line;
}

int ledgerLineCount(std::string_view firstRecord, std::size_t fileSize) {
    // One byte is a count cut short, not an empty month (that is 0 bytes).
    if (firstRecord.size() == 1) throw FatalError(ErrorCode::InputPastEnd);
    const int count = firstRecord.size() >= 2 ? readInt16(firstRecord) : 0;
    // A negative or too large count is reported as out of range, whatever the file size. Past
    // that, count 12 needs 13 records, while count 0 passes even in a 2-byte file.
    if (count < 0 || count > kMaxLedgerLines) throw FatalError(ErrorCode::SubscriptOutOfRange);
    // Lines counted but not in the file: a damaged file, refused before
    // anything is written back, so the lost lines can still come back from a
    // copy.
    if (count > 0 && static_cast<std::size_t>(count + 1) * kLedgerRecordBytes > fileSize)
        throw FatalError(ErrorCode::InputPastEnd);
    return count;
}

}  // namespace mabu
