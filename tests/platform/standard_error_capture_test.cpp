// A library's own lines on standard error are caught, and standard error is
// itself again afterwards, also when the work fails.
#include "platform/standard_error_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using testing::files_in;
using ::testing::IsEmpty;
using testing::temp_folder;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// What the work prints, as libxlsxwriter does: buffered stdio and a line.
void print_library_line() {
    std::fprintf(stderr, "[ERROR] library: System error = File too large\n");
}

TEST(StandardErrorCapture, CatchesWhatTheWorkPrintsAndRestoresStandardError) {
    temp_folder folder;
    CaptureStderr();
    std::string caught = standard_error_captured(folder.file("messages"), print_library_line);
    std::fprintf(stderr, "after\n");
    EXPECT_EQ(GetCapturedStderr(), "after\n");
    EXPECT_EQ(caught, "[ERROR] library: System error = File too large\n");

    CaptureStderr();
    EXPECT_THROW(standard_error_captured(folder.file("messages"),
                                         [] {
                                             print_library_line();
                                             throw std::runtime_error("failed");
                                         }),
                 std::runtime_error);
    std::fprintf(stderr, "after the failure\n");
    EXPECT_EQ(GetCapturedStderr(), "after the failure\n");
    EXPECT_THAT(files_in(folder.path()), IsEmpty()) << "the capture's file is removed";
}

TEST(StandardErrorCapture, WithoutItsFileTheWorkRunsAsItIs) {
    temp_folder folder;
    CaptureStderr();
    bool ran = false;
    std::string caught = standard_error_captured(folder.file("missing/messages"), [&] {
        ran = true;
        print_library_line();
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(caught, "");
    EXPECT_EQ(GetCapturedStderr(), "[ERROR] library: System error = File too large\n");
}

}  // namespace
}  // namespace tvdispo
