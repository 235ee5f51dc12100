/*
 * Builds the message of a FatalError from an error code, a code with a detail, or the program's
 * own words. The detail is kept apart from the message, and messageWithDetail() joins the two when
 * asked.
 */
#include "base/fatal_error.h"

#include <utility>

namespace mabu {

const char* errorText(ErrorCode code) {
    switch (code) {
    case ErrorCode::OwnMessage: return "";
    case ErrorCode::IllegalFunctionCall: return "関数呼び出しの引数が不正です";
    case ErrorCode::Overflow: return "計算結果がオーバーフローしました";
    case ErrorCode::SubscriptOutOfRange: return "配列の添字が許される範囲にありません";
    case ErrorCode::TypeMismatch: return "型が一致しません";
    case ErrorCode::FileNotFound: return "ファイルが見つかりません";
    case ErrorCode::DeviceIoError: return "デバイスの入出力エラーです";
    case ErrorCode::DiskFull: return "ディスクに書き込むスペースがありません";
    case ErrorCode::InputPastEnd: return "ファイルの終わりに達しました";
    case ErrorCode::WriteProtected: return "ファイル･ディスクが書き込み禁止です";
    case ErrorCode::PathFileAccessError: return "パスまたはファイルにアクセスできません";
    case ErrorCode::PathNotFound: return "パスが見つかりません";
    }
    // Reached when an integer outside the enumerators was cast to ErrorCode.
    return "エラーが発生しました";
}

static std::string fullMessage(ErrorCode code) {
    return std::string(errorText(code)) + "(ERR=" + std::to_string(static_cast<int>(code)) + ")";
}

FatalError::FatalError(ErrorCode code)
    : std::runtime_error(fullMessage(code)), code_(code), message_(fullMessage(code)) {}

// The base class is built from the code alone, so what() and message() do not contain the detail.
FatalError::FatalError(ErrorCode code, std::string detail) : FatalError(code) { detail_ = std::move(detail); }

std::string FatalError::messageWithDetail() const { return detail_.empty() ? message_ : message_ + ": " + detail_; }

// The base is initialised first and copies the text; only then may message_ move it away.
FatalError::FatalError(std::string ownMessage)
    : std::runtime_error(ownMessage), code_(ErrorCode::OwnMessage), message_(std::move(ownMessage)) {}

}  // namespace mabu
