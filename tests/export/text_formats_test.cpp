// The HomeBank field forms, checked against a model of how HomeBank 5.6's
// CSV import reads a line (measured on that program): every note comes back
// exactly, or with its '"' as '＂' where no form can carry it.
#include "export/csv_format.h"
#include "export/homebank_format.h"
#include "export/qif_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mabu {
namespace {

// HomeBank's reader: splits at ';' while toggling "inside quotes" at every
// '"', wants eight fields, then strips one leading and one trailing '"' of
// a field and turns the first '""' into '"'.
std::optional<std::vector<std::string>> homeBankReads(const std::string& line) {
    std::vector<std::string> fields(1);
    bool inside = false;
    for (char c : line) {
        if (c == '"') inside = !inside;
        if (c == ';' && !inside) fields.emplace_back();
        else fields.back() += c;
    }
    if (fields.size() != 8) return std::nullopt;
    for (std::string& f : fields) {
        if (!f.empty() && f.front() == '"') f.erase(0, 1);
        if (!f.empty() && f.back() == '"') f.pop_back();
        if (const auto at = f.find("\"\""); at != std::string::npos) f.erase(at, 1);
    }
    return fields;
}

TEST(ExportCsvField, ALineEndOfEitherKindIsQuoted) {
    for (const std::string& name : {std::string("a\rb"), std::string("a\nb"), std::string("a,b")}) {
        ExportBook book;
        book.items.names[1] = name;
        book.notes = std::string("x\0", 2);
        ExportLine line;
        line.year = 1993, line.month = 5, line.day = 17, line.item = 1, line.amount = 100, line.noteSize = 1;
        book.lines.push_back(line);
        const std::string csv = csvText(book, {});
        EXPECT_NE(csv.find("\"" + name + "\""), std::string::npos) << csv;
    }
}

TEST(ExportHomeBankField, EveryNoteReadsBackAsWritten) {
    struct Case {
        std::string note, field;
    };
    const Case cases[] = {
        {"", ""},
        {"家賃", "家賃"},
        {"弁当;お茶", "\"弁当;お茶\""},
        {"5\" ディスク", "\"5\"\" ディスク\""},
        {"\"始め", "\"\"\"始め\""},
        {"終わり\"", "\"終わり\"\"\""},
        {"a;b\"c", "\"a;b\"\"c\""},
        {"ワイン \"ボルドー\", 赤", "ワイン \"ボルドー\", 赤"},
        {"a\"b\"c\"d\"e", "a\"b\"c\"d\"e"},
        // No form carries these: the quotes become full-width ones.
        {"居酒屋 \"鳥貴族\"\" 忘年会", "居酒屋 ＂鳥貴族＂＂ 忘年会"},
        {"忘年会, \"二次会\"", "忘年会, ＂二次会＂"},
        {"\"引用\"", "＂引用＂"},
        {"a\"\"b", "a＂＂b"},
        {"a\"b;c\"d", "\"a＂b;c＂d\""},
    };
    for (const Case& c : cases) {
        const std::string field = homeBankField(c.note);
        EXPECT_EQ(field, c.field) << c.note;
        const auto read = homeBankReads("2000-01-01;0;;;" + field + ";-100;" + field + ";");
        ASSERT_TRUE(read) << c.note << " drops the row";
        EXPECT_EQ((*read)[4], c.field.find("＂") == std::string::npos ? c.note : [&] {
            std::string wide;
            for (char ch : c.note) wide += ch == '"' ? std::string("＂") : std::string(1, ch);
            return wide;
        }()) << c.note;
        EXPECT_EQ((*read)[6], (*read)[4]);
    }
}

// Programs that read the CSV as data get the note exactly: no quote or
// apostrophe put in front of what a spreadsheet would take as a formula
// (spreadsheets are told to open the xlsx form instead).
TEST(ExportCsv, KeepsANoteThatLooksLikeAFormulaExactly) {
    SjisDecoder decoder;
    ExportBook book;
    book.items = exportItems(ItemTable{}, decoder);
    addMonth(book, 93, 5, {{"0501", 23, 100, "=1+2"}, {"0502", 23, 100, "@SUM(A1)"}}, decoder);
    EXPECT_EQ(csvText(book, {CsvHeader::English, false}),
              "date,item_no,item,group,amount,note\r\n1993-05-01,23,,収入,100,=1+2\r\n"
              "1993-05-02,23,,収入,100,@SUM(A1)\r\n");
}

}  // namespace
}  // namespace mabu
