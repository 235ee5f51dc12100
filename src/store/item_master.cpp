/*
 * Reads the configuration number and the item table from their text files, value by value. Each
 * item is an index, an active number and a name, in that order.
 */
#include "store/item_master.h"

#include <cmath>

#include "platform/fatal_error.h"
#include "store/data_paths.h"
#include "store/file_io.h"
#include "store/text_values.h"

namespace mabu {

float readConfiguration(const std::filesystem::path& root) {
    TextValueReader reader(readWholeFile(configurationPath(root)));
    return reader.readNumber();
}

ItemTable loadItemTable(const std::filesystem::path& root) {
    TextValueReader reader(readWholeFile(itemMasterPath(root)));
    ItemTable table;
    while (!reader.atEnd()) {
        // An index of 2.5 becomes 2 and 3.5 becomes 4. If an index comes twice, the later row
        // replaces the earlier.
        const float index = std::nearbyint(reader.readNumber());  // halves to even
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(index >= 0.0f && index <= static_cast<float>(ItemCount)))
            throw FatalError(ErrorCode::SubscriptOutOfRange);
        ItemRow& row = table.rows[static_cast<std::size_t>(index)];
        row.active = reader.readNumber();
        row.name = reader.readText();
    }
    return table;
}

}  // namespace mabu
