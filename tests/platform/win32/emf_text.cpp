/*
 * Copies a metafile's bytes out in two calls, the first for the size alone, then steps from record
 * to record by nSize and collects the wide text records.
 */
#include "emf_text.h"

namespace mabu::win32 {

std::vector<DrawnText> textRecords(HENHMETAFILE emf) {
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<DrawnText> out;
    for (std::size_t at = 0; at + sizeof(EMR) <= bytes.size();) {
        const auto* record = reinterpret_cast<const EMR*>(bytes.data() + at);
        // A size of zero would leave at where it is and the loop without end.
        if (record->nSize == 0) break;
        if (record->iType == EMR_EXTTEXTOUTW) {
            const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            // offString counts bytes from the start of the record.
            const auto* chars = reinterpret_cast<const wchar_t*>(bytes.data() + at + text->emrtext.offString);
            out.push_back({text->emrtext.ptlReference.x, text->emrtext.ptlReference.y,
                           std::wstring(chars, text->emrtext.nChars)});
        }
        at += record->nSize;
    }
    return out;
}

}  // namespace mabu::win32
