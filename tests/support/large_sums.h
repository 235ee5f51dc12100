#pragma once
// Sums past the whole numbers single precision holds: lines of 999,999 yen,
// the most one line takes, adding up past 2^24, 2^25 and 10^8, where a
// single-precision running sum is off by a few yen.
#include <string>

namespace mabu::test {

struct LargeSum {
    const char* name;
    int lines;   // of kLargeLineAmount each
    long long sum;
};

inline constexpr float kLargeLineAmount = 999999;

inline constexpr LargeSum kLargeSums[] = {
    {"past 2^24", 17, 16999983},
    {"past 2^25", 34, 33999966},
    {"past 10^8", 101, 100999899},
};

// "%" and every digit: a sum too wide for a seven-column field.
inline std::string inFull(long long sum) { return "%" + std::to_string(sum); }

}  // namespace mabu::test
