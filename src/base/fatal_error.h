#pragma once
// A failure the old runtime would have ended the program on: the message
// names the error and its number, e.g. "ファイルが見つかりません(ERR=53)".
#include <stdexcept>
#include <string>

namespace mabu {

enum class ErrorCode : int {
    OwnMessage = 0,  // a refusal in the program's own words, no number
    IllegalFunctionCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    FileNotFound = 53,
    DeviceIoError = 57,
    DiskFull = 61,
    InputPastEnd = 62,
    WriteProtected = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// The system's text for a code, without the "(ERR=n)" suffix.
const char* errorText(ErrorCode code);

class FatalError : public std::runtime_error {
public:
    explicit FatalError(ErrorCode code);
    // With what failed, for stderr and the tools, e.g.
    // "MAB93/mdat05: open: No such file or directory".
    FatalError(ErrorCode code, std::string detail);
    // The program's own message, shown as it is (code() is OwnMessage).
    explicit FatalError(std::string ownMessage);
    ErrorCode code() const { return code_; }
    // The full UTF-8 message, e.g. "ファイルが見つかりません(ERR=53)".
    const std::string& message() const { return message_; }
    // Which file and which call failed, in the system's words; may be empty.
    const std::string& detail() const { return detail_; }
    // The message and, when known, ": " and the detail.
    std::string messageWithDetail() const;

private:
    ErrorCode code_;
    std::string message_;
    std::string detail_;
};

}  // namespace mabu
