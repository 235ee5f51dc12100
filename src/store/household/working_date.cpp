#include "store/household/working_date.h"

#include <cstdio>

namespace mabu {

int monthDays(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    // C++ % keeps the dividend's sign, as the leap rule wants: 92, 96, 0, 4 ...
    case 2: return (year - 92) % 4 == 0 ? 29 : 28;
    default: return 0;
    }
}

std::string dateKeyOf(int month, int day) {
    char key[24];
    std::snprintf(key, sizeof key, "%02d%02d", month, day);
    return key;
}

}  // namespace mabu
