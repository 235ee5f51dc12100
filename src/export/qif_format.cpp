/*
 * Writes the book as QIF text: a cash account, a category list, then one record per line in the
 * book's order. A first pass over the lines marks the items in use, and only those become
 * categories.
 */
#include "export/qif_format.h"

#include <set>
#include <vector>

namespace mabu {

// The account first, then the categories the lines use with their kind
// (a refund-only expense item stays an expense), then the transactions.
std::string qifText(const ExportBook& book) {
    std::string out = "!Account\nN現金\nTCash\n^\n";
    std::vector<bool> used(kItemCount + 1, false);
    for (const ExportLine& l : book.lines) used[static_cast<std::size_t>(l.item)] = true;
    std::set<std::string> listed;
    bool heading = false;
    for (int i = 0; i <= kItemCount; ++i) {
        const std::string& name = book.items.names[static_cast<std::size_t>(i)];
        if (!used[static_cast<std::size_t>(i)] || name.empty() || !listed.insert(name).second) continue;
        if (!heading) out += "!Type:Cat\n";
        heading = true;
        out += 'N' + name + '\n' + (isIncomeItem(i) ? "I" : "E") + "\n^\n";
    }
    out += "!Type:Cash\n";
    out.reserve(out.size() + book.lines.size() * 64);
    for (const ExportLine& l : book.lines) {
        out += 'D';
        appendIsoDate(out, l);
        out += "\nT";
        out += amountText(l.amount);
        out += '\n';
        // addMonth has turned line breaks into spaces, so a note cannot split its record.
        if (const std::string_view note = book.note(l); !note.empty()) {
            out += 'M';
            out += note;
            out += '\n';
        }
        out += 'L';
        out += book.items.names[static_cast<std::size_t>(l.item)];
        out += "\n^\n";
    }
    return out;
}

}  // namespace mabu
