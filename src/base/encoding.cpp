/*
 * Converts text between UTF-8 and CP932 on top of Cp932Converter. The free functions set up a
 * converter for each call, while SjisDecoder keeps one and remembers each character's result in a
 * table. Decoding goes character by character, so a bad sequence costs one "?" and not the whole
 * text; encoding with utf8ToSjis() is all or nothing.
 */
#include "base/encoding.h"

#include <stdexcept>

#include "base/cp932.h"
#include "base/sjis.h"

namespace mabu {

struct SjisDecoder::Converter {
    Cp932Converter converter{Cp932Converter::Direction::ToUtf8};
};

// One entry for each possible 16-bit code, so a lead and trail pair indexes the table without a
// range check.
SjisDecoder::SjisDecoder() : converter_(std::make_unique<Converter>()), table_(0x10000, 0) {}
SjisDecoder::~SjisDecoder() = default;

void SjisDecoder::append(std::string_view sjis, std::string& out) {
    // Written through a pointer into room for the longest result (three
    // UTF-8 bytes a byte at most), then cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + 3 * sjis.size());
    char* o = out.data() + start;
    std::string piece;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {  // CP932 keeps ASCII as it is (0x5C is the backslash)
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t n = charLength(sjis, i);
        const unsigned code = n == 2 ? (b << 8 | static_cast<unsigned char>(sjis[i + 1])) : b;
        std::uint32_t& entry = table_[code];
        if (entry == 0) {
            // An entry has room for three bytes, so a longer result is replaced by "?" as a failed
            // one is.
            if (!converter_->converter.convert(sjis.substr(i, n), piece) || piece.size() > 3) piece = "?";
            // The first UTF-8 byte goes lowest: 0x82A0 (あ) becomes E3 81 82 and is stored as
            // 0x838281E3. kSeen keeps the entry from being 0 whatever the length.
            entry = (kSeen | static_cast<std::uint32_t>(piece.size())) << 24;
            for (std::size_t k = 0; k < piece.size(); ++k)
                entry |= static_cast<std::uint32_t>(static_cast<unsigned char>(piece[k])) << (8 * k);
        }
        const std::size_t length = (entry >> 24) & ~kSeen;
        for (std::size_t k = 0; k < length; ++k) *o++ = static_cast<char>((entry >> (8 * k)) & 0xFF);
        i += n;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::optional<std::string> utf8ToSjis(std::string_view utf8) {
    Cp932Converter c(Cp932Converter::Direction::FromUtf8);
    std::string out;
    if (!c.convert(utf8, out)) return std::nullopt;
    return out;
}

std::string sjisToUtf8(std::string_view sjis) {
    Cp932Converter c(Cp932Converter::Direction::ToUtf8);
    std::string out;
    std::string piece;
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t n = charLength(sjis, i);
        // convert() clears piece on entry, so nothing of the previous character is carried over.
        out += c.convert(sjis.substr(i, n), piece) ? piece : "?";
        i += n;
    }
    return out;
}

std::optional<std::vector<std::string>> utf8Characters(std::string_view utf8) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the length: 110 means two bytes, 1110 three, 11110 four. A
        // continuation byte in this place gives 0 and fails the text.
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) return std::nullopt;
        chars.emplace_back(utf8.substr(i, n));
        i += n;
    }
    return chars;
}

TypedKeys typedKeys(std::string_view utf8) {
    TypedKeys out;
    const auto chars = utf8Characters(utf8);
    if (!chars) {
        out.dropped = 1;
        return out;
    }
    // Each character is converted by itself, so one without a Shift-JIS form is counted and the
    // others still become keys.
    for (const std::string& c : *chars) {
        auto bytes = utf8ToSjis(c);
        if (bytes && !bytes->empty())
            out.keys.push_back(std::move(*bytes));
        else
            ++out.dropped;
    }
    return out;
}

std::string sjis(std::string_view utf8) {
    auto s = utf8ToSjis(utf8);
    if (!s) throw std::logic_error("program text has no Shift-JIS form: " + std::string(utf8));
    return *s;
}

}  // namespace mabu
