#include "platform/file_replacing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using testing::files_in;
using testing::read_file;
using testing::temp_folder;
using testing::write_file;

// The permission bits of the file, 0 when it cannot be looked at.
unsigned mode_of(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// One rule for every file the run puts in place: a replaced file keeps its
// permissions, a new one gets those of any new file, and nothing temporary
// stays beside it.
TEST(FileReplacing, KeepsTheReplacedFilesPermissionsElseANewFilesOnes) {
    temp_folder folder;
    write_file(folder.file("kept.xlsx"), "old");
    ASSERT_EQ(::chmod(folder.file("kept.xlsx").c_str(), 0600), 0);
    ASSERT_EQ(file_replace(folder.file("kept.xlsx"), "new"), file_replace_fault::none);
    ASSERT_EQ(file_replace(folder.file("fresh.xlsx"), "fresh"), file_replace_fault::none);

    EXPECT_EQ(read_file(folder.file("kept.xlsx")), "new");
    EXPECT_EQ(mode_of(folder.file("kept.xlsx")), 0600u);
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(mode_of(folder.file("fresh.xlsx")), 0666u & ~mask);
    EXPECT_THAT(files_in(folder.path()), ::testing::ElementsAre("fresh.xlsx", "kept.xlsx"));
}

TEST(FileReplacing, AFolderThatCannotTakeTheFileSaysWhy) {
    temp_folder folder;
    errno = 0;
    EXPECT_EQ(file_replace(folder.file("missing/out.xlsx"), "x"),
              file_replace_fault::cannot_create);
    EXPECT_EQ(errno, ENOENT);

    // A folder standing at the target is not written into, and stays.
    ASSERT_EQ(::mkdir(folder.file("out.xlsx").c_str(), 0700), 0);
    EXPECT_EQ(file_replace(folder.file("out.xlsx"), "x"), file_replace_fault::cannot_write);
    EXPECT_THAT(files_in(folder.path()), ::testing::ElementsAre("out.xlsx"));
}

}  // namespace
}  // namespace tvdispo
