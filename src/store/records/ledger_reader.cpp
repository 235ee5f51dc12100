/*
 * Reads ledger files and finds year folders without writing to either. A month's file is taken
 * into memory whole and then decoded, and the folder scan turns directory names into two-digit
 * years in calendar order.
 */
#include "store/records/ledger_reader.h"

#include <algorithm>
#include <system_error>

#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/files/file_io.h"
#include "store/records/ledger_record.h"

namespace mabu {

namespace fs = std::filesystem;

std::vector<LedgerLine> decodeLedgerFile(std::string_view bytes) {
    // The count is checked against the full size, so each record cut out below is whole; count 3
    // needs four records, the first holding the count.
    const int count = ledgerLineCount(bytes.substr(0, kLedgerRecordBytes), bytes.size());
    std::vector<LedgerLine> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        result.push_back(decodeLedgerRecord(bytes.substr(static_cast<std::size_t>(i) * kLedgerRecordBytes,
                                                         kLedgerRecordBytes)));
    return result;
}

std::vector<LedgerLine> readLedgerLines(const fs::path& root, int year, int month) {
    const auto bytes = readDataFileIfPresent(ledgerPath(root, year, month));
    if (!bytes) return {};
    return decodeLedgerFile(*bytes);
}

std::vector<int> yearFolders(const fs::path& root) {
    std::vector<int> years;
    std::vector<fs::path> names;  // by year, to refuse "MAB93" beside "mab93"
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    if (ec) throwFileError(ec.value());
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const auto found = yearOfFolderName(it->path().filename().string());
        if (!found) continue;
        const int year = *found;
        std::error_code dirError;
        // A plain file, or an entry whose type cannot be told, is skipped.
        if (!it->is_directory(dirError)) continue;
        for (std::size_t k = 0; k < years.size(); ++k)
            if (years[k] == year)
                throw NameClashError((root / names[k]).lexically_normal(), it->path().lexically_normal());
        // years and names share the index k used above, so both grow together; the sort at the end
        // moves years alone.
        years.push_back(year);
        names.push_back(it->path().filename());
    }
    // Years 5 and 93 come out as 93, 5, being 2005 and 1993.
    std::sort(years.begin(), years.end(), [](int a, int b) { return fullYear(a) < fullYear(b); });
    return years;
}

}  // namespace mabu
