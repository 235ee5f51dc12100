/*
 * Reads a household's ledger months into one ExportBook, turns the book into the bytes of the
 * chosen format and writes them out. exportYears settles which year folders are read, and
 * readExportBook repeats a full pass over them until the files hold still. exportBytes picks the
 * format, and writeExportOutput takes only finished bytes, so the output is not touched while a
 * book is still being read or formatted. Errors from the layers below become ExportFailure with
 * words on what was being done or which file it was.
 */
#include "export/household_export.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "export/ofx_format.h"
#include "export/settled_read.h"
#include "export/csv_format.h"
#include "export/homebank_format.h"
#include "export/qif_format.h"
#include "export/xlsx_format.h"
#include "base/fatal_error.h"
#include "platform/files.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/files/file_io.h"
#include "store/records/item_master.h"
#include "store/records/ledger_reader.h"
#include "store/household/recovery.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// Names a household file for a message: "MAB93/mdat05".
std::string shortName(const fs::path& root, const fs::path& file) {
    return file.lexically_relative(root).string();
}

// A folder of our own under the system's temporary folder, removed with
// everything in it when done.
ScratchFolder privateFolder() {
    // With an error code the lookup does not throw; without a usable temporary folder /tmp serves.
    std::error_code ec;
    fs::path under = fs::temp_directory_path(ec);
    if (ec) under = "/tmp";
    try {
        return ScratchFolder(under, "mabu-export");
    } catch (const FatalError&) {
        // The reason comes from errno, so no call that could change it belongs before this line.
        throw ExportFailure("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    }
}

std::string xlsxBytes(const ExportBook& book, bool charts) {
    // writeXlsx writes to a path, so the workbook goes through a scratch file. The folder object
    // must live until the bytes are read back; leaving the function, also by an exception, removes
    // it.
    const ScratchFolder folder = privateFolder();
    const fs::path file = folder.path() / "book.xlsx";
    try {
        writeXlsx(book, file, charts);
    } catch (const XlsxError& e) {
        throw ExportFailure(std::string("cannot write the spreadsheet: ") + e.what());
    }
    std::string bytes;
    // A try block of its own, so that the message tells a failed reading back from a failed
    // writing.
    try {
        // The workbook is no household file: read it whole whatever its size.
        bytes = readWholeFile(file);
    } catch (const FatalError& e) {
        throw ExportFailure("cannot read the spreadsheet back: " + e.message());
    }
    return bytes;
}

void writeAll(sys::FileRef file, const std::string& bytes) {
    // The call returns 0 or an error number; the number travels as a system_error so that
    // writeExportOutput can add the output's name.
    if (const int err = sys::writeAll(file, bytes)) throw std::system_error(err, std::generic_category());
}

// A file number is unique only within its device, so both must match.
bool sameFile(const sys::FileInfo& a, const sys::FileInfo& b) { return a.device == b.device && a.file == b.file; }

}  // namespace

std::vector<int> exportYears(const fs::path& root, const std::vector<int>& asked) {
    std::vector<int> years = asked;
    // Ordered by the full year: by two digits alone, 00 would come before 99 whatever their
    // centuries.
    std::sort(years.begin(), years.end(), [](int a, int b) { return fullYear(a) < fullYear(b); });
    if (years.empty()) {
        try {
            // No years asked for means every year folder found; these skip the check below, which
            // is for years the user typed.
            return yearFolders(root);
        } catch (const FatalError& e) {
            throw ExportFailure(root.string() + ": " + e.message());
        }
    }
    for (int year : years) {
        std::error_code ec;
        // With an error code, a folder that cannot be examined counts as missing and gives this
        // message, not a filesystem exception.
        if (!fs::is_directory(yearDirPath(root, year), ec))
            throw ExportFailure("no year folder " + yearDirName(year) + " in " + root.string());
    }
    return years;
}

namespace {

// A move's record, when there is one that reads: the two ledgers as they
// are to be, which the months are read through.
std::optional<std::vector<LedgerAfterMove>> moveRecordOf(const fs::path& root) {
    try {
        return readMoveRecord(root);
    } catch (const FatalError&) {
        return std::nullopt;  // the files as they are, and the warning
    }
}

// One pass over the item table and the months, with no regard to files changing meanwhile;
// readExportBook sees to that. The book is built afresh on each call, so a repeated pass carries
// over no lines or warnings from the one before.
ExportBook readBookOnce(const fs::path& root, const std::vector<int>& years, std::optional<int> month,
                        bool& throughRecord) {
    SjisDecoder decoder;
    ExportBook book;
    // Names the file at work for the handlers below. It has to be moved on before each read, or an
    // error would be blamed on the file before.
    fs::path current = itemMasterPath(root);
    try {
        const auto move = moveRecordOf(root);
        // Set on every pass, as the record may come or go between two passes.
        throughRecord = move.has_value();
        const auto linesOf = [&](int year, int m) {
            // A month found in the move record is decoded from the record's bytes and its file on
            // disk is passed over. Both ledgers of the move are then seen as they are after it,
            // and the moved line appears once.
            if (move)
                for (const LedgerAfterMove& file : *move)
                    if (file.year == year && file.month == m) return decodeLedgerFile(file.bytes);
            return readLedgerLines(root, year, m);
        };
        book.items = exportItems(loadItemTable(root), decoder);
        for (int year : years) {
            for (int m = 1; m <= kMonthCount; ++m) {
                // Skipped months are not opened, so damage in them does not stop the export of the
                // month asked for.
                if (month && *month != m) continue;
                current = ledgerPath(root, year, m);
                for (std::string& w : addMonth(book, year, m, linesOf(year, m), decoder))
                    book.warnings.push_back(shortName(root, current) + ": " + w);
            }
        }
    } catch (const FatalError& e) {
        throw ExportFailure(shortName(root, current) + ": " + e.message());
    } catch (const ExportDataError& e) {
        throw ExportFailure(shortName(root, current) + ": " + e.what());
    }
    return book;
}

// Covers the move record and the same months that readBookOnce reads; a change to the choice of
// months must be made in both. Two years without a month give 1 + 2 x 12 = 25 stamps, in the same
// order on each call.
std::vector<FileStamp> stampsOf(const fs::path& root, const std::vector<int>& years, std::optional<int> month) {
    std::vector<FileStamp> stamps{stampOf(root / kMoveFileName)};
    for (int year : years)
        for (int m = 1; m <= kMonthCount; ++m)
            if (!month || *month == m) stamps.push_back(stampOf(ledgerPath(root, year, m)));
    return stamps;
}

}  // namespace

// Each month file is whole on its own, but a line moved while the months
// are read one after the other could be seen in both months or in neither:
// the months are read again until no file changed meanwhile and no move
// is under way.
ExportBook readExportBook(const fs::path& root, const std::vector<int>& years, std::optional<int> month,
                          const ReadPatience& patience) {
    ExportBook book;
    bool throughRecord = false;
    try {
        // The second function may run several times; each run replaces the book whole, so the last
        // pass is the one returned.
        const ReadState state = settledRead([&] { return stampsOf(root, years, month); },
                                            [&] { book = readBookOnce(root, years, month, throughRecord); }, patience);
        // A record that reads gives the state after the move, once.
        if (state == ReadState::StaleMove && !throughRecord)
            book.warnings.push_back(std::string(kMoveFileName) +
                                    ": a line's move to another month is unfinished; the program's next start "
                                    "finishes it, and until then the line may show in both months or in neither");
    } catch (const UnsettledRead& e) {
        // A book that never settled is not returned even in part.
        throw ExportFailure(std::string(e.what()) + "; nothing was exported, try again");
    }
    return book;
}

std::string exportBytes(const ExportBook& book, const ExportOptions& options) {
    // There is no default case, so a compiler that checks switches can point out a format added to
    // the enum but not here.
    switch (options.format) {
    case ExportFormat::Csv: return csvText(book, {options.header, options.bom});
    case ExportFormat::HomeBank: return homeBankText(book);
    case ExportFormat::Qif: return qifText(book);
    case ExportFormat::Ofx: return ofxText(book);
    case ExportFormat::Xlsx: return xlsxBytes(book, options.charts);
    }
    return {};
}

void writeExportOutput(const std::optional<fs::path>& output, const std::string& bytes) {
    const std::string name = output ? output->string() : "standard output";
    try {
        const sys::FileRef standardOutput = sys::standardStream(sys::StandardStream::Output);
        sys::FileInfo out, target;
        // A path that leads to the file standard output already goes to counts as standard output,
        // as with -o book.csv > book.csv. It is then written through the open stream and not
        // replaced by name.
        const bool toStdout = !output || (sys::fileInfo(standardOutput, out) == 0 &&
                                          sys::pathInfo(*output, true, target) == 0 && sameFile(out, target));
        if (toStdout) {
            writeAll(standardOutput, bytes);
            return;
        }
        if (const int err = sys::pathInfo(*output, true, target)) {
            // A file that does not exist yet is no error: control passes the checks of its kind,
            // which was not filled in, and goes on to replaceFile.
            if (err != ENOENT) throw std::system_error(err, std::generic_category());
        } else if (target.kind == sys::FileKind::Stream) {
            UniqueFd fd;
            // A stream such as a named pipe is opened and written in place; replaceFile is kept
            // for regular and new files.
            if (const int err = sys::openFile(*output, sys::OpenFlags::Write, fd))
                throw std::system_error(err, std::generic_category());
            writeAll(fd, bytes);
            fd.close();
            return;
        } else if (target.kind != sys::FileKind::Regular) {
            // A folder, for instance, ends here before anything is written.
            throw ExportFailure(name + ": neither a file nor a stream; not written");
        }
        FileWriter().replaceFile(*output, bytes);
    } catch (const FatalError& e) {
        throw ExportFailure(name + ": " + e.message());
    } catch (const std::system_error& e) {
        // The error number alone gives the system's plain reason, which follows the output's name.
        throw ExportFailure(name + ": " + std::strerror(e.code().value()));
    }
}

}  // namespace mabu
