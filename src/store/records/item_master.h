#pragma once
// The two installation files the program only reads.
#include <filesystem>

#include "store/records/tables.h"

namespace mabu {

// The colour scheme value of "mabu.cnf" (1 = first scheme, anything else the
// second). Only the first value is read, and only the file's first 4 KiB
// are looked at for it.
float readConfiguration(const std::filesystem::path& root);

// Reads "komoku.dat": records of index, active flag, name up to the end of the
// file, in any order, a repeated index overwriting the earlier record. The
// index is rounded to the nearest integer; outside 0-28 it is
// FatalError(SubscriptOutOfRange). Rows no record names stay empty, flag 0.
// A file larger than kMaxDataFileBytes is FatalError(PathFileAccessError).
ItemTable loadItemTable(const std::filesystem::path& root);

}  // namespace mabu
