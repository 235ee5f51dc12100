#include "store/records/item_master.h"

#include <cmath>
#include <utility>

#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/files/file_io.h"
#include "store/records/text_values.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// Room for the one value and blanks before it; the rest is never read.
constexpr std::size_t kConfigurationBytes = 4096;

TextValueReader readerOf(const fs::path& path, std::size_t limit) {
    auto head = readFileHead(path, limit);
    if (!head) throw FatalError(ErrorCode::FileNotFound);
    return TextValueReader(std::move(head->bytes), head->cut);
}

}  // namespace

float readConfiguration(const fs::path& root) {
    return readerOf(configurationPath(root), kConfigurationBytes).readNumber();
}

ItemTable loadItemTable(const fs::path& root) {
    // Read to its end: one larger than the limit is refused there.
    TextValueReader reader = readerOf(itemMasterPath(root), kMaxDataFileBytes);
    ItemTable table;
    while (!reader.atEnd()) {
        const float index = std::nearbyint(reader.readNumber());  // halves to even
        if (!(index >= 0.0f && index <= static_cast<float>(kItemCount)))
            throw FatalError(ErrorCode::SubscriptOutOfRange);
        ItemRow& row = table.rows[static_cast<std::size_t>(index)];
        row.active = reader.readNumber();
        row.name = reader.readText();
    }
    return table;
}

}  // namespace mabu
