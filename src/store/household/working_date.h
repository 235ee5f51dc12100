#pragma once
// The date the user is working on.
#include <string>

namespace mabu {

// Two-digit year (0-99), month 1-12, day 1 to the month's days.
struct WorkingDate {
    int year = 93;
    int month = 5;
    int day = 17;
};

// Days of a month of a two-digit year: February has 29 when
// (year - 92) MOD 4 is 0, the remainder taking the dividend's sign.
int monthDays(int year, int month);

// The ledger's date key of a day: month and day, two digits each.
std::string dateKeyOf(int month, int day);

}  // namespace mabu
