#include "cells/zip_archive.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "errors/fatal_error.h"
#include "support/corpus.h"
#include "support/fatal_message.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace tvdispo::detail {
namespace {

using tvdispo::testing::corpus_workbook;
using tvdispo::testing::corpus_xlsx_workbooks;
using tvdispo::testing::fatal_message;
using tvdispo::testing::files_in;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tvdispo::testing::read_file;
using tvdispo::testing::temp_folder;
using tvdispo::testing::write_file;
using tvdispo::testing::zip_build;
using tvdispo::testing::zip_entry;
using tvdispo::testing::zip_field;
using tvdispo::testing::zip_patch;
using tvdispo::testing::zip_patch_name;
using tvdispo::testing::zip_raw;
using tvdispo::testing::zip_write;

constexpr std::size_t mebibyte = 1024 * 1024;

// Text that deflates to about half its size: far below any bomb ratio.
std::string varied_text(std::size_t size) {
    std::mt19937 random(7);
    std::string text(size, ' ');
    for (char& each : text)
        each = "0123456789abcdef"[random() % 16];
    return text;
}

TEST(ZipArchive, ReadsEntriesAndFindsCarelessNames) {
    temp_folder folder;
    std::string path = folder.file("book.xlsx");
    zip_write(path, {{"[Content_Types].xml", "<Types/>"},
                     {"xl\\worksheets\\sheet1.xml", "<worksheet/>", false},
                     {"xl/SharedStrings.xml", "<sst/>"},
                     {"xl/empty.xml", ""}});
    zip_archive_ptr archive = zip_archive_open(path);
    EXPECT_EQ(zip_archive_path(*archive), path);
    EXPECT_THAT(zip_archive_names(*archive),
                ElementsAre("[Content_Types].xml", "xl\\worksheets\\sheet1.xml",
                            "xl/SharedStrings.xml", "xl/empty.xml"));
    struct lookup {
        const char* part;
        std::optional<std::string> stored;
    };
    const lookup lookups[] = {
        {"[Content_Types].xml", "[Content_Types].xml"},
        {"[content_types].xml", "[Content_Types].xml"},
        {"xl/worksheets/sheet1.xml", "xl\\worksheets\\sheet1.xml"},
        {"XL/Worksheets/Sheet1.xml", "xl\\worksheets\\sheet1.xml"},
        {"xl/sharedStrings.xml", "xl/SharedStrings.xml"},
        {"xl/sharedStrings.xml.rels", std::nullopt},
        {"xl/worksheets", std::nullopt},
    };
    for (const lookup& each : lookups) {
        EXPECT_EQ(zip_archive_find(*archive, each.part), each.stored) << each.part;
    }
    EXPECT_EQ(zip_archive_read(*archive, "xl\\worksheets\\sheet1.xml"), "<worksheet/>");
    EXPECT_EQ(zip_archive_read(*archive, "xl/SharedStrings.xml"), "<sst/>");
    EXPECT_EQ(zip_archive_read(*archive, "xl/empty.xml"), "");
    EXPECT_THAT(fatal_message([&] { zip_archive_read(*archive, "xl/missing.xml"); }),
                HasSubstr("xl/missing.xml"));
}

TEST(ZipArchive, ReadsLargeEntriesThatAreNoBombs) {
    temp_folder folder;
    std::string path = folder.file("book.xlsx");
    std::string varied = varied_text(3 * mebibyte);
    // Below 1 MiB the ratio does not count: half a mebibyte of zeros is fine.
    std::string zeros(mebibyte / 2, '\0');
    zip_write(path, {{"varied.xml", varied}, {"zeros.xml", zeros}});
    zip_archive_ptr archive = zip_archive_open(path);
    EXPECT_EQ(zip_archive_read(*archive, "varied.xml"), varied);
    EXPECT_EQ(zip_archive_read(*archive, "zeros.xml"), zeros);
}

TEST(ZipArchive, OpenRefusesWhatIsNoSoundArchive) {
    temp_folder folder;
    std::string sound = zip_build({{"a.xml", "<a/>"}, {"b.xml", "<b/>"}});
    std::string duplicate = sound;
    zip_patch_name(duplicate, "b.xml", "a.xml");
    struct bad_input {
        const char* name;
        std::function<std::string()> make;  // returns the path to open
        const char* message_part;
    };
    auto file_with = [&](const std::string& name, const std::string& bytes) {
        write_file(folder.file(name), bytes);
        return folder.file(name);
    };
    const bad_input inputs[] = {
        {"missing path", [&] { return folder.file("missing.xlsx"); }, "no such file"},
        {"folder",
         [&] {
             std::filesystem::create_directory(folder.file("folder.xlsx"));
             return folder.file("folder.xlsx");
         },
         "folder"},
        {"device", [] { return std::string("/dev/null"); }, "not a regular file"},
        {"text file", [&] { return file_with("text.xlsx", "name;value\n"); }, "not a zip archive"},
        {"truncated", [&] { return file_with("cut.xlsx", sound.substr(0, sound.size() - 30)); },
         "not a zip archive"},
        // A spreadsheet program's binary files: the demo's legacy blank, and the
        // container of a password-protected workbook (the name of its stream in UTF-16).
        {"legacy workbook",
         [&] {
             return file_with("legacy.xlsx", read_file(std::string(TVDISPO_SOURCE_FOLDER) +
                                                       "/examples/demo/blank_beta.xls"));
         },
         "in the legacy binary format (.xls), not an Office Open XML workbook (.xlsx): save it as"},
        {"password-protected workbook",
         [&] {
             std::string stream_name;
             for (char letter : std::string("EncryptedPackage"))
                 stream_name += std::string{letter, '\0'};
             return file_with("locked.xlsx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                                 std::string(504, '\0') + stream_name);
         },
         "protected by a password: save a copy without the password"},
        {"central directory damaged",
         [&] {
             std::string damaged = sound;
             damaged[damaged.find("PK\x01\x02", 0, 4) + 2] = 'X';
             return file_with("damaged.xlsx", damaged);
         },
         "damaged"},
        {"two entries of one name", [&] { return file_with("twice.xlsx", duplicate); },
         "two entries"},
        {"two names alike but for case and slashes",
         [&] {
             return file_with("alike.xlsx",
                              zip_build({{"xl/Book.xml", "1"}, {"XL\\book.xml", "2"}}));
         },
         "two entries named \"xl/Book.xml\" and \"XL\\book.xml\""},
    };
    for (const bad_input& input : inputs) {
        std::string path = input.make();
        std::string message = fatal_message([&] { zip_archive_open(path); });
        EXPECT_THAT(message, HasSubstr(path)) << input.name;
        EXPECT_THAT(message, HasSubstr(input.message_part)) << input.name;
    }
}

TEST(ZipArchive, ReadRefusesBombsAndLyingHeaders) {
    temp_folder folder;
    const std::string content = varied_text(4000);
    struct bad_entry {
        const char* name;
        std::function<void(std::string&)> patch;
        std::vector<zip_entry> entries;
        std::vector<std::string> message_parts;
    };
    const bad_entry cases[] = {
        {"inflates more than 100 times",
         [](std::string&) {},
         {{"part.xml", std::string(2 * mebibyte, '\0')}},
         {"zip bomb", "more than 100 times"}},
        {"declares more than 1 GiB",
         [](std::string& bytes) { zip_patch(bytes, "part.xml", zip_field::size, 1u << 30 | 1); },
         {{"part.xml", std::string(2 * mebibyte, '\0')}},
         {"zip bomb", "past the limit of 1 GiB"}},
        {"declares less than it inflates to",
         [](std::string& bytes) { zip_patch(bytes, "part.xml", zip_field::size, 1000); },
         {{"part.xml", content}},
         {"size mismatch"}},
        {"declares more than it inflates to",
         [](std::string& bytes) { zip_patch(bytes, "part.xml", zip_field::size, 5000); },
         {{"part.xml", content}},
         {"size mismatch"}},
        {"stored, declares less than it holds",
         [](std::string& bytes) { zip_patch(bytes, "part.xml", zip_field::size, 1000); },
         {{"part.xml", content, false}},
         {"size mismatch"}},
        {"CRC mismatch",
         [](std::string& bytes) { zip_patch(bytes, "part.xml", zip_field::crc, 0x12345678); },
         {{"part.xml", content}},
         {"CRC"}},
        {"stored, CRC mismatch",
         [](std::string& bytes) { zip_patch(bytes, "part.xml", zip_field::crc, 0x12345678); },
         {{"part.xml", content, false}},
         {"CRC"}},
    };
    for (const bad_entry& each : cases) {
        std::string bytes = zip_build(each.entries);
        each.patch(bytes);
        std::string path = folder.file("bad.xlsx");
        write_file(path, bytes);
        zip_archive_ptr archive = zip_archive_open(path);
        std::string message = fatal_message([&] { zip_archive_read(*archive, "part.xml"); });
        EXPECT_THAT(message, HasSubstr(path)) << each.name;
        EXPECT_THAT(message, HasSubstr("part.xml")) << each.name;
        for (const std::string& part : each.message_parts) {
            EXPECT_THAT(message, HasSubstr(part)) << each.name;
        }
    }
}

// A source archive with deflated, stored, replaced, removed and folder entries.
std::vector<zip_entry> source_entries() {
    return {{"[Content_Types].xml", varied_text(3000)},
            {"xl/", ""},
            {"xl/stored.bin", varied_text(500), false},
            {"xl/replaced.xml", "<old/>"},
            {"xl/removed.xml", "<gone/>"},
            {"xl/kept.xml", varied_text(2000)}};
}

TEST(ZipArchive, WriteCopiesUntouchedEntriesAsStored) {
    temp_folder folder;
    std::string source_path = folder.file("source.xlsx");
    std::string reference_path = folder.file("reference.xlsx");
    zip_write(source_path, source_entries());
    write_file(reference_path, read_file(source_path));
    zip_archive_ptr archive = zip_archive_open(source_path);
    // Large parts are deflated apart, each on a thread of its own, and small
    // ones in place; both kinds must read back as given, in their places.
    const std::string large_replaced = varied_text(300'000);
    const std::string large_added = varied_text(200'000);
    const std::map<std::string, std::string> replaced = {{"xl/replaced.xml", large_replaced},
                                                         {"xl/z_added.xml", "<added/>"},
                                                         {"xl/a_added.xml", large_added}};
    // Twice from one open archive, and once over the file it was opened from.
    for (const std::string& target :
         {folder.file("first.xlsx"), folder.file("second.xlsx"), source_path}) {
        zip_archive_write(*archive, replaced, {"xl/removed.xml"}, target);
        EXPECT_THAT(tvdispo::testing::zip_names(target),
                    ElementsAre("[Content_Types].xml", "xl/", "xl/stored.bin", "xl/replaced.xml",
                                "xl/kept.xml", "xl/a_added.xml", "xl/z_added.xml"));
        for (const char* untouched : {"[Content_Types].xml", "xl/stored.bin", "xl/kept.xml"}) {
            tvdispo::testing::zip_raw_entry before = zip_raw(reference_path, untouched);
            tvdispo::testing::zip_raw_entry after = zip_raw(target, untouched);
            EXPECT_EQ(after.method, before.method) << untouched;
            EXPECT_EQ(after.crc, before.crc) << untouched;
            EXPECT_EQ(after.compressed, before.compressed) << untouched;
        }
        for (const char* changed : {"xl/replaced.xml", "xl/a_added.xml", "xl/z_added.xml"})
            EXPECT_EQ(zip_raw(target, changed).method, ZIP_CM_DEFLATE) << changed;
        zip_archive_ptr saved = zip_archive_open(target);
        EXPECT_EQ(zip_archive_read(*saved, "xl/replaced.xml"), large_replaced);
        EXPECT_EQ(zip_archive_read(*saved, "xl/a_added.xml"), large_added);
        EXPECT_EQ(zip_archive_read(*saved, "xl/z_added.xml"), "<added/>");
        EXPECT_EQ(zip_archive_read(*saved, "xl/kept.xml"), source_entries()[5].content);
    }
}

// Makes every file write past `bytes` fail (EFBIG) while it lives.
class file_size_limit {
  public:
    explicit file_size_limit(rlim_t bytes) {
        previous_handler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previous_handler_);
    }

  private:
    rlimit previous_{};
    sighandler_t previous_handler_;
};

TEST(ZipArchive, FailedWriteLeavesTargetAsItWas) {
    temp_folder folder;
    std::string source_path = folder.file("source.xlsx");
    zip_write(source_path, source_entries());
    zip_archive_ptr archive = zip_archive_open(source_path);
    std::string earlier_path = folder.file("earlier.xlsx");
    write_file(earlier_path, "what stood there before");
    std::filesystem::create_directory(folder.file("folder.xlsx"));
    struct failure {
        const char* name;
        std::string target;
        std::map<std::string, std::string> replaced;
        const char* message_part;
        rlim_t size_limit;  // RLIM_INFINITY: no limit
    };
    const failure failures[] = {
        {"folder missing", folder.file("missing/out.xlsx"), {}, "does not exist", RLIM_INFINITY},
        {"target is a folder", folder.file("folder.xlsx"), {}, "is a folder", RLIM_INFINITY},
        {"disk full while writing over a file", earlier_path, {}, "File too large", 200},
        {"new name clashes with an old one",
         earlier_path,
         {{"XL/Kept.xml", "<x/>"}},
         "XL/Kept.xml",
         RLIM_INFINITY},
    };
    const std::vector<std::string> names_before = files_in(folder.path());
    for (const failure& each : failures) {
        std::string message = fatal_message([&] {
            file_size_limit limit(each.size_limit);
            zip_archive_write(*archive, each.replaced, {}, each.target);
        });
        EXPECT_THAT(message, HasSubstr(each.target)) << each.name;
        EXPECT_THAT(message, HasSubstr(each.message_part)) << each.name;
        EXPECT_EQ(read_file(earlier_path), "what stood there before") << each.name;
        EXPECT_EQ(files_in(folder.path()), names_before) << each.name;
    }
    // The archive is still sound for a save that can succeed.
    zip_archive_write(*archive, {}, {}, earlier_path);
    EXPECT_EQ(tvdispo::testing::zip_names(earlier_path).size(), source_entries().size());
}

TEST(ZipArchive, WriteKeepsTheModeOfAReplacedFile) {
    temp_folder folder;
    std::string source_path = folder.file("source.xlsx");
    zip_write(source_path, source_entries());
    zip_archive_ptr archive = zip_archive_open(source_path);
    std::string replaced_path = folder.file("replaced.xlsx");
    write_file(replaced_path, "old");
    std::filesystem::permissions(replaced_path, std::filesystem::perms(0640));
    zip_archive_write(*archive, {}, {}, replaced_path);
    std::string new_path = folder.file("new.xlsx");
    mode_t mask = umask(022);
    zip_archive_write(*archive, {}, {}, new_path);
    umask(mask);
    struct stat status {};
    stat(replaced_path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    stat(new_path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// Every entry of every corpus workbook: those with a reading inflate whole;
// the damaged ones fail, but only with a fatal error.
TEST(ZipArchive, ReadsEveryEntryOfTheCorpusOrFailsCleanly) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    int entries = 0;
    for (const corpus_workbook& workbook : corpus_xlsx_workbooks()) {
        bool unreadable = !workbook.note.empty();
        try {
            zip_archive_ptr archive = zip_archive_open(workbook.path);
            for (const std::string& name : zip_archive_names(*archive)) {
                zip_archive_read(*archive, name);
                ++entries;
            }
        } catch (const fatal_error& error) {
            EXPECT_TRUE(unreadable) << error.what();
        }
    }
    EXPECT_GT(entries, 3500);
}

// Every sound corpus workbook saved unchanged keeps each entry's compressed
// bytes, method and CRC, in the same order.
TEST(ZipArchive, WritesEveryCorpusWorkbookBackUnchanged) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    temp_folder folder;
    int files = 0;
    for (const corpus_workbook& workbook : corpus_xlsx_workbooks()) {
        if (!workbook.note.empty())
            continue;
        const std::string& source = workbook.path;
        const std::string& file = workbook.name;
        std::string saved = folder.file("saved.xlsx");
        zip_archive_ptr archive = zip_archive_open(source);
        zip_archive_write(*archive, {}, {}, saved);
        std::vector<std::string> names = zip_archive_names(*archive);
        ASSERT_EQ(tvdispo::testing::zip_names(saved), names) << file;
        for (const std::string& name : names) {
            tvdispo::testing::zip_raw_entry before = zip_raw(source, name);
            tvdispo::testing::zip_raw_entry after = zip_raw(saved, name);
            EXPECT_EQ(after.method, before.method) << file << " " << name;
            EXPECT_EQ(after.crc, before.crc) << file << " " << name;
            EXPECT_TRUE(after.compressed == before.compressed) << file << " " << name;
        }
        ++files;
    }
    EXPECT_EQ(files, 265 - 23);
}

}  // namespace
}  // namespace tvdispo::detail
