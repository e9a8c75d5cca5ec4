#include "files/blank_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "errors/fatal_error.h"
#include "support/fatal_message.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using testing::files_in;
using ::testing::HasSubstr;
using testing::read_file;
using testing::temp_folder;
using testing::write_file;
namespace fs = std::filesystem;

// Bytes that a text-mode copy or a stop at NUL would change.
std::string binary_content() {
    std::string content("PK\x03\x04\0\r\n\x1a\xff", 9);
    for (int i = 0; i < 200000; ++i)
        content += static_cast<char>(i * 7);
    return content;
}

TEST(BlankCopy, CopiesByteForByteOverAnExistingFile) {
    temp_folder folder;
    write_file(folder.file("blank.xlsx"), binary_content());
    write_file(folder.file("out.xlsx"), "an older output, longer than nothing");
    write_as_new_file(folder.file("out.xlsx"),
                      read_input_file(folder.file("blank.xlsx"), "blank disposition"));
    EXPECT_EQ(read_file(folder.file("out.xlsx")), binary_content());
    EXPECT_EQ(read_file(folder.file("blank.xlsx")), binary_content());
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"blank.xlsx", "out.xlsx"}));

    mode_t mask = umask(0);
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(folder.file("out.xlsx").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "permissions of a newly created file";
}

TEST(BlankCopy, ReplacesSymlinkInsteadOfWritingThroughIt) {
    temp_folder folder;
    write_file(folder.file("blank.xlsx"), "blank");
    write_file(folder.file("precious.txt"), "precious");
    fs::create_symlink(folder.file("precious.txt"), folder.file("out.xlsx"));
    write_as_new_file(folder.file("out.xlsx"),
                      read_input_file(folder.file("blank.xlsx"), "blank disposition"));
    EXPECT_EQ(read_file(folder.file("precious.txt")), "precious");
    EXPECT_FALSE(fs::is_symlink(folder.file("out.xlsx")));
    EXPECT_EQ(read_file(folder.file("out.xlsx")), "blank");
}

TEST(BlankCopy, RefusesFolderAtTarget) {
    temp_folder folder;
    write_file(folder.file("blank.xlsx"), "blank");
    fs::create_directory(folder.file("out.xlsx"));
    write_file(folder.file("out.xlsx/inside.txt"), "kept");
    std::string message = fatal_message([&] {
        write_as_new_file(folder.file("out.xlsx"),
                          read_input_file(folder.file("blank.xlsx"), "blank disposition"));
    });
    EXPECT_THAT(message, HasSubstr("Cannot write the output file \"" + folder.file("out.xlsx")));
    EXPECT_EQ(read_file(folder.file("out.xlsx/inside.txt")), "kept");
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"blank.xlsx", "out.xlsx"}))
        << "no temporary file is left";
}

TEST(BlankCopy, RefusesSourcesThatAreNotRegularFiles) {
    temp_folder folder;
    fs::create_directory(folder.file("a folder"));
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    struct source {
        std::string path;
        const char* message;
    };
    const source sources[] = {
        {"/dev/zero", "The blank disposition \"/dev/zero\" is not a regular file"},
        {folder.file("a folder"), "is not a regular file"},
        {folder.file("pipe"), "is not a regular file"},
        {folder.file("missing.xlsx"), "cannot be read: No such file or directory"},
    };
    for (const source& each : sources) {
        std::string message = fatal_message([&] {
            write_as_new_file(folder.file("out.xlsx"),
                              read_input_file(each.path, "blank disposition"));
        });
        EXPECT_THAT(message, HasSubstr(each.message)) << each.path;
        EXPECT_THAT(message, HasSubstr(each.path));
    }
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"a folder", "pipe"}));
}

TEST(BlankCopy, FailureLeavesTargetAsItWas) {
    temp_folder folder;
    write_file(folder.file("out.xlsx"), "the previous output");
    std::string message = fatal_message([&] {
        write_as_new_file(folder.file("out.xlsx"),
                          read_input_file(folder.file("blank.xlsx"), "blank disposition"));
    });
    EXPECT_THAT(message, HasSubstr("cannot be read"));
    EXPECT_EQ(read_file(folder.file("out.xlsx")), "the previous output");
}

TEST(OutputNotInput, RefusesTheSameFileUnderAnyName) {
    temp_folder folder;
    write_file(folder.file("plan.xlsx"), "plan");
    fs::create_hard_link(folder.file("plan.xlsx"), folder.file("hard.xlsx"));
    fs::create_symlink("plan.xlsx", folder.file("soft.xlsx"));
    testing::working_folder inside(folder.path());
    for (const char* output : {"plan.xlsx", "./plan.xlsx", "hard.xlsx", "soft.xlsx"}) {
        std::string message =
            fatal_message([&] { check_output_not_input(output, "plan.xlsx", "plan"); });
        EXPECT_THAT(message, HasSubstr(std::string("The output file \"") + output +
                                       "\" is the same file as the plan \"plan.xlsx\""));
    }
    write_file("other.xlsx", "plan");
    check_output_not_input("other.xlsx", "plan.xlsx", "plan");
    check_output_not_input("missing.xlsx", "plan.xlsx", "plan");
    check_output_not_input("plan.xlsx", "missing.xlsx", "plan");
}

}  // namespace
}  // namespace tvdispo
