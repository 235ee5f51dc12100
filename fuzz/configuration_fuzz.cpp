// The configuration reader on any bytes: one value or a fatal file error.
#include <cmath>

#include "fuzz_household.h"
#include "store/files/data_paths.h"
#include "store/records/item_master.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mabu;
    const auto& root = fuzz::household().root();
    fuzz::writeBytes(configurationPath(root), data, size);
    try {
        fuzz::check(std::isfinite(readConfiguration(root)));
    } catch (const FatalError&) {
    }
    return 0;
}
