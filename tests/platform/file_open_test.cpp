#include "platform/file_open.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tvdispo {
namespace {

TEST(FileWriting, WritesEveryByte) {
    testing::temp_folder folder;
    std::string path = folder.file("out.bin");
    std::string bytes(1 << 20, 'x');
    bytes[0] = '\0';  // not taken for the end of the text
    bytes.back() = 'y';
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    EXPECT_TRUE(file_write_all(file, bytes));
    ::close(file);
    EXPECT_EQ(testing::read_file(path), bytes);
}

// A refused write is reported with the system's reason in errno, which the
// callers' messages show.
TEST(FileWriting, FailureLeavesTheReasonInErrno) {
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    errno = 0;
    EXPECT_FALSE(file_write_all(full, "line\n"));
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);

    errno = 0;
    EXPECT_FALSE(file_write_all(full, "line\n"));  // closed now
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace tvdispo
