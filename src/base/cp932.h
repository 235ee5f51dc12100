#pragma once
// The one conversion between CP932 (Shift-JIS as Japanese Windows has it)
// and UTF-8 the encodings stand on; each system implements it in a folder
// of its own (posix/: glibc iconv, win32/: code page 932).
#include <memory>
#include <string>
#include <string_view>

namespace mabu {

class Cp932Converter {
public:
    enum class Direction { ToUtf8, FromUtf8 };
    explicit Cp932Converter(Direction direction);
    ~Cp932Converter();
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    // All of the input into `out`; false when a sequence has no mapping or
    // is not valid in the input's encoding (out then holds a part).
    bool convert(std::string_view input, std::string& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mabu
