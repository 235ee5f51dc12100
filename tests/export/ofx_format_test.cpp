// The OFX transaction ids: the lines' own, whatever their place in the file.
#include "export/ofx_format.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace mabu {
namespace {

// Each line's FITID, keyed by its note (the notes below tell them apart).
std::multimap<std::string, std::string> idsByNote(const std::vector<LedgerLine>& file) {
    SjisDecoder decoder;
    ExportBook book;
    book.items = exportItems(ItemTable{}, decoder);
    addMonth(book, 93, 5, file, decoder);
    const std::string text = ofxText(book);
    std::multimap<std::string, std::string> ids;
    for (std::size_t at = text.find("<FITID>"); at != std::string::npos; at = text.find("<FITID>", at + 1)) {
        const std::size_t id = at + 7, end = text.find("\r\n", id);
        const std::size_t memo = text.find("<MEMO>", end) + 6;
        ids.emplace(text.substr(memo, text.find("\r\n", memo) - memo), text.substr(id, end - id));
    }
    return ids;
}

const LedgerLine rice{"0510", 1, 2000, "rice"};
const LedgerLine lunch{"0520", 1, 800, "lunch"};
const LedgerLine rent{"0525", 7, 80000, "rent"};

// A booking on an earlier day goes to the end of the file, and the month is
// sorted again when the program ends: the other lines' ids stay.
TEST(ExportOfxIds, StayWhenAnEarlierDayIsBookedAndTheMonthSorted) {
    const auto before = idsByNote({rice, lunch, lunch, rent});
    const LedgerLine bread{"0502", 1, 500, "bread"};
    auto booked = idsByNote({rice, lunch, lunch, rent, bread});
    auto sorted = idsByNote({bread, rice, lunch, lunch, rent});
    EXPECT_EQ(booked, sorted);
    sorted.erase("bread");
    EXPECT_EQ(sorted, before);
}

// Two identical lines are two transactions; a line differing in any of
// date, item, amount or note has an id of its own.
TEST(ExportOfxIds, IdenticalLinesKeepTwoIdsAndAnyDifferenceChangesTheId) {
    const auto ids = idsByNote({lunch, lunch});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids.begin()->second, std::next(ids.begin())->second);
    EXPECT_EQ(ids.begin()->second.substr(0, 7), "199305-");

    const std::string one = idsByNote({lunch}).begin()->second;
    EXPECT_EQ(one, ids.begin()->second);
    for (const LedgerLine& other : {LedgerLine{"0521", 1, 800, "lunch"}, LedgerLine{"0520", 2, 800, "lunch"},
                                    LedgerLine{"0520", 1, 801, "lunch"}, LedgerLine{"0520", 1, 800, "lunch!"}}) {
        const auto id = idsByNote({other}).begin()->second;
        EXPECT_NE(id, one) << other.dateKey << " " << other.item << " " << other.amount << " " << other.note;
    }
}

}  // namespace
}  // namespace mabu
