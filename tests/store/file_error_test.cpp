/*
 * Checks the way from a system error number to the message a user reads. An errno value becomes an
 * ErrorCode, and the FatalError thrown with it has the plain message plus an optional detail
 * naming the file and the call. The detail is produced once by a real failed open and once by an
 * injected failure.
 */
#include "store/files/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "store/files/file_io.h"
#include "support/native_name.h"

namespace mabu {
namespace {

TEST(StoreFileError, SystemErrorsMapToTheOldCodes) {
    struct Case {
        int err;
        ErrorCode code;
    };
    // EPERM and EACCES are easily confused but lead to different codes: write protection for the
    // first, an access error for the second.
    const Case cases[] = {{ENOENT, ErrorCode::FileNotFound},      {ENOSPC, ErrorCode::DiskFull},
#ifdef EDQUOT  // not on Windows
                          {EDQUOT, ErrorCode::DiskFull},
#endif
                          {EROFS, ErrorCode::WriteProtected},
                          {EPERM, ErrorCode::WriteProtected},     {EACCES, ErrorCode::PathFileAccessError},
                          {ENOTDIR, ErrorCode::PathNotFound},     {EIO, ErrorCode::DeviceIoError}};
    for (const auto& c : cases) EXPECT_EQ(fileErrorCode(c.err), c.code) << c.err;
    try {
        throwFileError(ENOSPC);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message(), "ディスクに書き込むスペースがありません(ERR=61)");
    }
}

// The screen keeps the old message; stderr and the tools learn which file
// and which call failed, in the system's words.
TEST(StoreFileError, AFailureNamesTheFileAndTheCall) {
    try {
        openDataFile("./MAB93/mdat05");  // as the program names it, in its folder
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message(), "ファイルが見つかりません(ERR=53)");
        // The leading "./" is dropped from the name.
        EXPECT_EQ(e.messageWithDetail(), "ファイルが見つかりません(ERR=53): " + test::nativeName("MAB93/mdat05") +
                                          ": open: No such file or directory");
    }
    WriteFault full;
    // Fails the rename alone and lets other calls pass; neither "a" nor "b" needs to exist.
    full.beforeCall = [](WriteCall call) { return call == WriteCall::Rename ? ENOSPC : 0; };
    FileWriter writer(full);
    try {
        writer.rename("a", "b");
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.detail(), "a: rename: No space left on device");
    }
    // Without a detail no colon is added.
    EXPECT_EQ(FatalError(ErrorCode::Overflow).messageWithDetail(), "計算結果がオーバーフローしました(ERR=6)");
}

}  // namespace
}  // namespace mabu
