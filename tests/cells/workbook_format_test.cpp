#include "cells/workbook_format.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using testing::temp_folder;
using testing::write_file;

TEST(WorkbookFormat, TellsTheFormatByTheFirstBytesAlone) {
    struct format_case {
        const char* name;
        std::string bytes;
        std::optional<workbook_format> format;
    };
    const format_case cases[] = {
        {"compound file", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest",
         workbook_format::legacy_workbook},
        {"zip", std::string("PK\x03\x04", 4) + "rest", workbook_format::zipped_workbook},
        {"a zip's first two bytes only", "PK", std::nullopt},
        {"the signature cut short", std::string("\xD0\xCF\x11\xE0", 4), std::nullopt},
        {"text", "<html>", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    temp_folder folder;
    for (const format_case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(workbook_format_of_bytes(each.bytes), each.format);
        write_file(folder.file("file"), each.bytes);
        EXPECT_EQ(workbook_format_of_file(folder.file("file")), each.format);
    }
}

TEST(WorkbookFormat, AFileThatCannotBeReadHasNoFormat) {
    temp_folder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(workbook_format_of_file(folder.file("fifo")), std::nullopt);  // and does not block
    EXPECT_EQ(workbook_format_of_file(folder.file("missing")), std::nullopt);
    EXPECT_EQ(workbook_format_of_file(folder.path().string()), std::nullopt);
}

}  // namespace
}  // namespace tvdispo
