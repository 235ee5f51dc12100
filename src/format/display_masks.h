#pragma once
// Formatting masks in the old BASIC PRINT USING form, and the system's masks.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace mabu {

// One value for a mask field: a number or a Shift-JIS text. A text value only
// views its bytes, so the text must outlive the formatting call (temporaries
// in the call's argument list do).
class MaskValue {
public:
    MaskValue(float number) : value_(static_cast<double>(number)) {}
    MaskValue(double number) : value_(number) {}  // a sum, exact
    MaskValue(int number) : value_(static_cast<double>(number)) {}
    MaskValue(std::string_view text) : value_(text) {}
    MaskValue(const char* text) : value_(std::string_view(text)) {}
    MaskValue(const std::string& text) : value_(std::string_view(text)) {}

    bool isNumber() const { return std::holds_alternative<double>(value_); }
    double number() const { return std::get<double>(value_); }
    std::string_view text() const { return std::get<std::string_view>(value_); }

private:
    std::variant<double, std::string_view> value_;
};

// Fills a mask with values, left to right, one value per field:
//   "#" one digit position; "." between or before "#"s places the decimal
//     point ("###.#"). The number is rounded half to even on its exact value
//     to the places given and right-aligned; a minus sign takes a position, a
//     value that rounds to zero shows no minus, and a whole part of zero
//     shows as "0" ("  0.5"). A number too wide for the field is printed in
//     full, with its decimals, behind "%" ("%1000000").
//   "&", spaces, "&" a text field as wide as the two ampersands and the
//     spaces between; the text is left-aligned, padded with spaces or cut
//     after that many bytes, and a double-byte character split by the cut
//     becomes a space. A lone "&" is printed as it is.
//   "@" the whole text.
//   Any other character, double-byte ones included, is printed unchanged.
// More values than fields: the mask starts again from its beginning. Fewer:
// the output stops at the first field that has no value. A mask without
// fields is printed once. A number given to a text field is written as its
// numberText; a text given to a number field fills it like a text field.
std::string formatMask(std::string_view mask, std::span<const MaskValue> values);
std::string formatMask(std::string_view mask, std::initializer_list<MaskValue> values);

// Every mask of the system, in Shift-JIS; fixed when the program is built.
struct DisplayMasks {
    // Budget versus actual screen: number, name, budget, share, actual, share,
    // difference.
    static constexpr std::string_view budgetItemRow = " ## &        &  #######  ###.#  #######  ###.#  #######";
    // The same with a 14-byte label in place of number and name.
    static constexpr std::string_view budgetSubtotalRow = " &            & #######  ###.#  #######  ###.#  #######";
    // Label, budget balance, actual balance, difference.
    static constexpr std::string_view budgetBalanceRow = " &            & #######         #######         #######";

    // Ten spaces printed in front of the lines of every print.
    static constexpr std::string_view leftMargin = "          ";
    // Totals print: name or label, budget, share, actual, share, difference.
    static constexpr std::string_view totalsPrintRow =
        "          &        &    #######   ###.#    #######   ###.#    #######";
    // Totals print balance row: label, budget, actual, difference.
    static constexpr std::string_view totalsPrintBalanceRow =
        "          &        &    #######            #######            #######";

    // Detail print: dateKey, item name, amount, running balance, note.
    static constexpr std::string_view detailExpenseLine = "  &  & &        &        ###### ###### @";
    static constexpr std::string_view detailIncomeLine = "  &  & &        & ######        ###### @";

    // Memo entry list and memo print: month, day, memo.
    static constexpr std::string_view dayMemoLine = " ##/##  @";

    // Ledger list of ledger entry and correction: line number, date "MM/DD",
    // item name, amount, note.
    static constexpr std::string_view correctionLine = "  ###   &   &   &         &  ######   @";
    // A corrected amount rewritten in its six-column cell.
    static constexpr std::string_view correctionAmount = "######";

    // Monthly actuals row starts and one month's amount.
    static constexpr std::string_view actualsItemStart = " ##  &        & ";      // number, name
    static constexpr std::string_view actualsFoodStart = " \x81\xA0 &          &";  // " □ " + label
    static constexpr std::string_view actualsGroupStart = " \x81\xA1 &          &"; // " ■ " + label
    static constexpr std::string_view actualsMonthAmount = "####### ";

    // Item details: date "MM/DD", amount, note.
    static constexpr std::string_view itemDetailLine = " &   & #######  @";

    // Amount column beside the item panel.
    static constexpr std::string_view amountColumnValue = "#######";
};

}  // namespace mabu
