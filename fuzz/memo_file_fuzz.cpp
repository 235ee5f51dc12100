// The memo reader on any bytes. A refused file is left as it was; a file it
// takes keeps its other days and its bytes past the last record when one
// memo is changed and saved.
#include "fuzz_household.h"
#include "store/files/data_paths.h"
#include "store/records/memo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mabu;
    const auto& root = fuzz::household().root();
    const auto file = memoPath(root, 93, 5);
    fuzz::writeBytes(file, data, size);
    const std::string before = fuzz::readBytes(file);

    MonthMemos memos;
    try {
        memos = loadMemos(root, 93, 5);
    } catch (const FatalError&) {
        fuzz::check(fuzz::readBytes(file) == before);
        return 0;
    }
    for (int day = 1; day <= kMemoDays; ++day)
        fuzz::check(memos.texts[static_cast<std::size_t>(day)].size() == kMemoBytes);
    memos.texts[9] = "changed";
    saveMemos(root, 93, 5, memos, WriteFault{});
    const MonthMemos back = loadMemos(root, 93, 5);
    for (int day = 1; day <= kMemoDays; ++day)
        if (day != 9)
            fuzz::check(back.texts[static_cast<std::size_t>(day)] == memos.texts[static_cast<std::size_t>(day)]);
    const std::string after = fuzz::readBytes(file);
    if (before.size() > kMemoFileBytes) fuzz::check(after.substr(kMemoFileBytes) == before.substr(kMemoFileBytes));
    return 0;
}
