// The item master reader on any bytes: a table or a fatal file error.
#include "fuzz_household.h"
#include "store/files/data_paths.h"
#include "store/records/item_master.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mabu;
    const auto& root = fuzz::household().root();
    fuzz::writeBytes(itemMasterPath(root), data, size);
    try {
        const ItemTable table = loadItemTable(root);
        fuzz::check(size <= kMaxDataFileBytes);
        for (const ItemRow& row : table.rows) fuzz::check(row.name.size() <= size);
    } catch (const FatalError&) {
    }
    return 0;
}
