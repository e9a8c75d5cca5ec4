// The log on a device that takes the open but refuses every write (a node
// of the full device made at the log's name), which a plain fopen and fputs
// would only notice at the close. POSIX only: it makes a device node.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "errors/fatal_error.h"
#include "log/run_log.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using ::testing::HasSubstr;

TEST(LogDevice, AFullDeviceIsAFatalError) {
    testing::temp_folder folder;
    testing::working_folder inside(folder.path());
    std::string node = folder.file(log_file_name());
    if (mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no node of the full device (1, 7) can be made here (it takes root)";
    ::testing::internal::CaptureStdout();
    try {
        log("a line that finds no room");
        ADD_FAILURE() << "no fatal_error was thrown";
    } catch (const fatal_error& error) {
        EXPECT_THAT(std::string(error.what()), HasSubstr("No space left on device"));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a line that finds no room\n");
}

}  // namespace
}  // namespace tvdispo
