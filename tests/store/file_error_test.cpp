#include "store/files/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace mabu {
namespace {

TEST(StoreFileError, SystemErrorsMapToTheOldCodes) {
    struct Case {
        int err;
        ErrorCode code;
    };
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

}  // namespace
}  // namespace mabu
