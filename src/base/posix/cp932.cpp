/*
 * Converts text through an iconv descriptor that is opened with the converter and closed with it.
 * convert() passes the result through a small buffer until the input is used up.
 */
#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "base/cp932.h"

namespace mabu {

// glibc's "CP932", not "SHIFT_JIS": 0x5C is the backslash, 0x8160 is ～, and
// NEC row 13 converts.
struct Cp932Converter::State {
    iconv_t cd;
};

Cp932Converter::Cp932Converter(Direction direction) {
    const char* to = direction == Direction::ToUtf8 ? "UTF-8" : "CP932";
    const char* from = direction == Direction::ToUtf8 ? "CP932" : "UTF-8";
    const iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as -1, not null. The throw leaves no object, so the destructor
    // never closes a bad descriptor.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    state_ = std::make_unique<State>(State{cd});
}

Cp932Converter::~Cp932Converter() { iconv_close(state_->cd); }

bool Cp932Converter::convert(std::string_view input, std::string& out) {
    out.clear();
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(state_->cd, &in, &inLeft, &o, &outLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        // E2BIG only means the buffer is full: iconv has moved in and inLeft on, and the next
        // round continues there.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
}

}  // namespace mabu
