#include "platform/file_reading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using testing::temp_folder;
using testing::write_file;

TEST(FileReading, ReadsRegularFilesAndTellsWhyOthersAreNot) {
    temp_folder folder;
    write_file(folder.file("four.bin"), std::string("P\0K\n", 4));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    struct read_case {
        const char* name;
        std::string path;
        std::uint64_t largest;
        std::size_t most;
        file_read_fault fault;
        std::string bytes;
    };
    const std::size_t all = std::string::npos;
    const read_case cases[] = {
        {"whole", folder.file("four.bin"), 4, all, file_read_fault::none, std::string("P\0K\n", 4)},
        {"its first bytes", folder.file("four.bin"), 4, 2, file_read_fault::none,
         std::string("P\0", 2)},
        {"past the limit", folder.file("four.bin"), 3, all, file_read_fault::too_large, ""},
        {"missing", folder.file("none"), 4, all, file_read_fault::cannot_open, ""},
        {"a folder", folder.path().string(), 4, all, file_read_fault::folder, ""},
        {"a FIFO, without blocking", folder.file("fifo"), 4, all, file_read_fault::not_regular, ""},
    };
    for (const read_case& each : cases) {
        SCOPED_TRACE(each.name);
        file_reading reading = file_read_whole(each.path, each.largest, each.most);
        EXPECT_EQ(reading.fault, each.fault);
        EXPECT_EQ(reading.bytes, each.bytes);
    }
    EXPECT_EQ(file_read_whole(folder.file("none")).error, ENOENT);
}

}  // namespace
}  // namespace tvdispo
