#include "log/run_log.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "errors/fatal_error.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using ::testing::HasSubstr;

// Whether this process holds a descriptor open on `path`.
bool is_open_here(const std::filesystem::path& path) {
    std::filesystem::path target = std::filesystem::absolute(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        std::filesystem::path open = std::filesystem::read_symlink(entry.path(), error);
        if (!error && open == target)
            return true;
    }
    return false;
}

// Whether `text` fits `pattern`, in which each # stands for a decimal digit.
bool fits(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size())
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        bool digit = text[index] >= '0' && text[index] <= '9';
        if (pattern[index] == '#' ? !digit : text[index] != pattern[index])
            return false;
    }
    return true;
}

TEST(LogFileName, FollowsThePatternAndStaysTheSame) {
    const std::string& name = log_file_name();
    EXPECT_TRUE(fits(name, "log_####_##_##_##_##_##.txt")) << name;
    EXPECT_EQ(&log_file_name(), &name);
    EXPECT_EQ(log_file_name(), name);

    // The stamp is a local time that has already come.
    std::tm stamp{};
    ASSERT_NE(strptime(name.c_str(), "log_%Y_%m_%d_%H_%M_%S.txt", &stamp), nullptr);
    stamp.tm_isdst = -1;
    EXPECT_LE(std::mktime(&stamp), std::time(nullptr));
}

TEST(Log, WritesStandardOutputThenAppendsOneLinePerMessage) {
    testing::temp_folder folder;
    testing::working_folder inside(folder.path());
    testing::write_file(log_file_name(), "an earlier run in the same second\n");

    ::testing::internal::CaptureStdout();
    log("-----------------------------------");
    log_warning("There is no plan configuration for sheet Übersicht");
    log_error("Start and end date of campaign must belong to the same month.");
    log("Client\tAcme");
    std::string console = ::testing::internal::GetCapturedStdout();

    std::string lines =
        "-----------------------------------\n"
        "Warning: There is no plan configuration for sheet Übersicht\n"
        "Error: Start and end date of campaign must belong to the same month.\n"
        "Client\tAcme\n";
    EXPECT_EQ(console, lines);
    EXPECT_EQ(testing::read_file(folder.file(log_file_name())),
              "an earlier run in the same second\n" + lines);
    EXPECT_FALSE(is_open_here(folder.path() / log_file_name()));
}

TEST(Log, CreatesTheFileInTheWorkingFolder) {
    testing::temp_folder folder;
    testing::working_folder inside(folder.path());
    ::testing::internal::CaptureStdout();
    log("first line");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::read_file(folder.file(log_file_name())), "first line\n");
}

// A folder standing at the log file's path cannot be opened for appending,
// even by root (for whom a read-only folder would not stop the write).
TEST(Log, ALogThatCannotBeWrittenIsAFatalErrorAfterTheConsoleLine) {
    testing::temp_folder folder;
    testing::working_folder inside(folder.path());
    std::filesystem::create_directory(folder.path() / log_file_name());

    ::testing::internal::CaptureStdout();
    std::string message;
    try {
        log_warning("TV tv one is not supported.");
        ADD_FAILURE() << "no fatal_error was thrown";
    } catch (const fatal_error& error) {
        message = error.what();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Warning: TV tv one is not supported.\n");
    EXPECT_THAT(message, HasSubstr("cannot write the log file " + log_file_name()));
    EXPECT_THAT(message, HasSubstr("Is a directory"));
}

// A symbolic link planted at the log's name (to a file, or to /dev/full) is
// refused, not followed: its target stays as it was.
TEST(Log, ASymlinkAtTheLogsNameIsNotFollowed) {
    testing::temp_folder folder;
    testing::working_folder inside(folder.path());
    testing::write_file(folder.file("elsewhere.txt"), "stays as it is\n");
    std::error_code unsupported;
    std::filesystem::create_symlink(folder.path() / "elsewhere.txt",
                                    folder.path() / log_file_name(), unsupported);
    if (unsupported)
        GTEST_SKIP() << "no symbolic link can be made here: " << unsupported.message();
    ::testing::internal::CaptureStdout();
    try {
        log("a line for the log");
        ADD_FAILURE() << "no fatal_error was thrown";
    } catch (const fatal_error& error) {
        EXPECT_THAT(std::string(error.what()),
                    HasSubstr("cannot write the log file " + log_file_name() +
                              " in the working folder: a symbolic link stands at its name"));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a line for the log\n");
    EXPECT_EQ(testing::read_file(folder.file("elsewhere.txt")), "stays as it is\n");
}

// Held lines wait, in order and of every kind, until they are released, and
// then read exactly as lines written at once; dropped ones leave no trace,
// neither on the console nor in the file nor with the warnings' listener.
TEST(Log, HeldLinesAreWrittenInOrderWhenReleasedAndForgottenWhenDropped) {
    testing::temp_folder folder;
    testing::working_folder inside(folder.path());
    std::vector<std::string> heard;
    log_listen_to_warnings([&heard](const std::string& msg) { heard.push_back(msg); });
    ::testing::internal::CaptureStdout();
    log("before");
    log_hold();
    log("kept 1");
    log_console("Filling disposition for tv one.");
    log_warning("kept 2");
    std::string while_held = ::testing::internal::GetCapturedStdout();
    std::string file_while_held = testing::read_file(folder.file(log_file_name()));
    std::vector<std::string> heard_while_held = heard;

    ::testing::internal::CaptureStdout();
    log_release_held();
    log_hold();
    log("dropped");
    log_warning("dropped too");
    log_console("Filling disposition for tv two.");
    log_drop_held();
    log("after");
    std::string afterwards = ::testing::internal::GetCapturedStdout();
    log_listen_to_warnings({});

    EXPECT_EQ(while_held, "before\n");
    EXPECT_EQ(file_while_held, "before\n");
    EXPECT_TRUE(heard_while_held.empty());
    EXPECT_EQ(afterwards, "kept 1\nFilling disposition for tv one.\nWarning: kept 2\nafter\n");
    EXPECT_EQ(testing::read_file(folder.file(log_file_name())),
              "before\nkept 1\nWarning: kept 2\nafter\n");
    EXPECT_EQ(heard, std::vector<std::string>{"kept 2"});
    EXPECT_FALSE(is_open_here(folder.path() / log_file_name()));
}

}  // namespace
}  // namespace tvdispo
