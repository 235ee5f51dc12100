// Booking through the household: the month's ledger file is found when the
// month is visited, not by listing the year folder for every line.
#include <gtest/gtest.h>

#include "store/files/data_paths.h"
#include "store/household/household.h"
#include "store_test_support.h"
#include "support/dos_household.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(StoreHouseholdBooking, FindsTheMonthsFileOncePerVisit) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are case-insensitive";
#endif
    test::TempFolder made, dos;
    test::makeHousehold(made.path(), {93});
    test::copyUpperCased(made.path(), dos.path());
    Household h(dos.path());
    h.date = WorkingDate{93, 5, 17};
    h.loadYearTables();
    h.loadWorkingMonth();

    // Once the visit's first booking has found the file, a second spelling
    // appearing later is no concern of the visit's further bookings.
    const fs::path year = dos.path() / "MAB93";
    ASSERT_TRUE(h.book({"0517", 3, 1500, std::string(kNoteBytes, ' ')}));
    test::writeBytes(year / "mdat05", test::readBytes(year / "MDAT05"));
    ASSERT_TRUE(h.book({"0518", 4, 700, std::string(kNoteBytes, ' ')}));
    EXPECT_EQ(test::readBytes(year / "MDAT05").substr(0, 2), std::string("\x04\x00", 2)) << "2 lines + 2";
    EXPECT_EQ(test::readBytes(year / "mdat05").substr(0, 2), std::string("\x03\x00", 2));
    fs::remove(year / "mdat05");

    // The next visit looks again, and sees the clash.
    test::writeBytes(year / "mdat05", test::readBytes(year / "MDAT05"));
    EXPECT_THROW(h.loadWorkingMonth(), NameClashError);
}

}  // namespace
}  // namespace mabu
