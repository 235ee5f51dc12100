#pragma once
// The 50-byte records of a month ledger file. Record 1 holds the line count
// in its first two bytes; record i + 1 holds line i:
//   0-3 dateKey, 4-5 item (int16 LE), 6-9 amount (MBF), 10-49 note.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/records/tables.h"

namespace mabu {

constexpr std::size_t kLedgerRecordBytes = 50;
// A new ledger file is one 128-byte block with a count of 0.
constexpr std::size_t kNewLedgerBytes = 128;

// dateKey and note padded with spaces (or cut) to 4 and 40 bytes. An item
// outside 0-28 is FatalError(SubscriptOutOfRange), an amount too large for
// MBF FatalError(Overflow).
std::string encodeLedgerRecord(const LedgerLine& line);
// record must hold 50 bytes. The note keeps its padding. An item outside
// 0-28 is FatalError(SubscriptOutOfRange): such a line could not be booked.
LedgerLine decodeLedgerRecord(std::string_view record);

std::int16_t readInt16(std::string_view bytes);  // little-endian, bytes 0-1

// The line count a ledger file's first record gives (0 when the file has
// fewer than two bytes). A count outside 0-300 is
// FatalError(SubscriptOutOfRange); more lines than a file of fileSize bytes
// holds whole is a damaged file, FatalError(InputPastEnd).
int ledgerLineCount(std::string_view firstRecord, std::size_t fileSize);
void putInt16(std::string& bytes, std::size_t offset, std::int16_t value);

}  // namespace mabu
