#include "conversion/legacy_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "conversion/blank_batch.h"
#include "errors/fatal_error.h"
#include "support/fatal_message.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using ::testing::HasSubstr;
using testing::read_file;
using testing::temp_folder;
using testing::write_file;
namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, then restores it.
class environment_setting {
  public:
    environment_setting(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~environment_setting() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A workbook with two sheets, text, numbers and a filled cell; the legacy
// fixture is made from it by LibreOffice.
void write_source_workbook(const std::string& path) {
    testing::xlsx_builder book(path);
    lxw_worksheet* first = book.add_sheet("TV One");
    book.text(first, 1, 1, "Show");
    book.text(first, 2, 1, "News");
    book.number(first, 2, 2, 20.5);
    book.blank(first, 3, 3, book.format("", 0xFFFF00));
    lxw_worksheet* second = book.add_sheet("Druga");
    book.text(second, 4, 2, "čšž");
    book.close();
}

bool is_empty_folder(const fs::path& folder) {
    return fs::is_empty(folder);
}

// True once the process `pid` has gone or is a zombie, polling up to 20 s:
// the killed process of another parent is reaped by that parent, not by us.
bool process_gone(pid_t pid) {
    for (int tries = 0; tries < 1000; ++tries) {
        std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
        std::string content((std::istreambuf_iterator<char>(stat_file)), {});
        std::size_t close = content.rfind(')');
        if (!stat_file || close == std::string::npos || content.substr(close + 2, 1) == "Z") {
            return true;
        }
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

TEST(LegacyConversion, ConvertsLegacyWorkbookWithRealLibreOffice) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder, system_temp;
    write_source_workbook(folder.file("source.xlsx"));
    std::string legacy = testing::soffice_convert(folder.file("source.xlsx"), "xls", folder.path());
    std::string legacy_before = read_file(legacy);
    ASSERT_EQ(blank_format_of(legacy), workbook_format::legacy_workbook);

    environment_setting temp_dir("TMPDIR", system_temp.path().string());
    convert_blank(legacy, read_file(legacy), folder.file("out.xlsx"));

    EXPECT_EQ(read_file(legacy), legacy_before) << "the blank is never changed";
    EXPECT_TRUE(is_empty_folder(system_temp.path())) << "the private temporary folder is removed";
    workbook converted = open_workbook_cached(folder.file("out.xlsx"));
    EXPECT_EQ(sheet_names(converted), (std::vector<std::string>{"TV One", "Druga"}));
    sheet first = sheet_by_name(converted, "TV One");
    EXPECT_EQ(cell_value(cell_at(first, 2, 1)), make_text("News"));
    EXPECT_EQ(cell_value(cell_at(first, 2, 2)), make_number(20.5));
    EXPECT_EQ(fill_color_text(cell_at(first, 3, 3)), "FFFFFF00");
    EXPECT_EQ(cell_value(cell_at(sheet_by_name(converted, "Druga"), 4, 2)), make_text("čšž"));
    close_workbook(converted);
}

TEST(LegacyConversion, RefusesFilesThatAreNoWorkbook) {
    temp_folder folder;
    write_file(folder.file("notes.xls"), "Client;Brand\nAcme;Cola\n");
    write_file(folder.file("short.xls"), std::string("\xD0\xCF\x11", 3));
    write_file(folder.file("empty.xls"), "");
    for (const char* name : {"notes.xls", "short.xls", "empty.xls"}) {
        std::string message = fatal_message([&] {
            convert_blank(folder.file(name), read_file(folder.file(name)), folder.file("out.xlsx"));
        });
        EXPECT_THAT(message, HasSubstr("The blank disposition \"" + folder.file(name) +
                                       "\" is neither a legacy Excel workbook (.xls) nor an .xlsx "
                                       "workbook"));
        EXPECT_FALSE(fs::exists(folder.file("out.xlsx")));
    }
    EXPECT_THAT(fatal_message([] { blank_format_of("/dev/zero"); }),
                HasSubstr("is not a regular file"));
    EXPECT_THAT(fatal_message([&] { blank_format_of(folder.file("none.xls")); }),
                HasSubstr("cannot be read"));
    // A regular file whose read fails (this process's memory, unmapped at
    // its start) cannot be read; it is no less a regular file.
    EXPECT_THAT(fatal_message([] { blank_format_of("/proc/self/mem"); }),
                HasSubstr("\"/proc/self/mem\" cannot be read: "));
}

TEST(LegacyConversion, CopiesAnXlsxUnderAnotherNameUnchanged) {
    temp_folder folder;
    write_source_workbook(folder.file("blank.XLSX"));
    ASSERT_EQ(blank_format_of(folder.file("blank.XLSX")), workbook_format::zipped_workbook);
    environment_setting no_programs("PATH", folder.path().string());
    convert_blank(folder.file("blank.XLSX"), read_file(folder.file("blank.XLSX")),
                  folder.file("out.xlsx"));
    EXPECT_EQ(read_file(folder.file("out.xlsx")), read_file(folder.file("blank.XLSX")));
}

TEST(LegacyConversion, NeedsLibreOfficeOnPath) {
    temp_folder folder, system_temp;
    write_file(folder.file("blank.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13));
    environment_setting no_programs("PATH", folder.path().string());
    environment_setting temp_dir("TMPDIR", system_temp.path().string());
    std::string message = fatal_message([&] {
        convert_blank(folder.file("blank.xls"), read_file(folder.file("blank.xls")),
                      folder.file("out.xlsx"));
    });
    EXPECT_THAT(message, HasSubstr("Legacy .xls blanks need LibreOffice (calc)"));
    EXPECT_THAT(message, HasSubstr(folder.file("blank.xls")));
    EXPECT_FALSE(fs::exists(folder.file("out.xlsx")));
    EXPECT_TRUE(is_empty_folder(system_temp.path()));
}

// How the converter failed, told in a planner's words: LibreOffice exits 0
// when it could not load a file (what it said is the only clue, the missing
// file the only sign); a crash, whether it dies of the signal or prints its
// own crash report and exits, is told as such without the report; a failing
// exit status is named; what it said comes as one short line.
TEST(LegacyConversion, TellsHowLibreOfficeFailed) {
    const std::string crash_report =
        "Warning: failed to launch javaldx - java may not function correctly\n\n\n"
        "Fatal exception: Signal 25\nStack:\n"
        "/usr/lib/libreoffice/program/libuno_sal.so.3(+0x37722)[0x7f833bd6b722]\n"
        "/lib/x86_64-linux-gnu/libc.so.6(__write+0x4f)[0x7f833791638f]\n";
    struct failure {
        std::string script;  // the converter's body, printing to standard error
        std::string told;    // what the message says between "to .xlsx." and the advice
    };
    const failure failures[] = {
        {"echo 'Warning: failed to launch javaldx - java may not function correctly' >&2\n"
         "echo 'Error: source file could not be loaded' >&2\nexit 0",
         " LibreOffice said: \"Error: source file could not be loaded\"."},
        {"printf '" + crash_report + "' >&2\nexit 134",
         " LibreOffice crashed (signal 25: File size limit exceeded); a file-size or memory limit "
         "set for the run (ulimit) can cause this."},
        {"echo 'half a line' >&2\nkill -SEGV $$",
         " LibreOffice crashed (signal 11: Segmentation fault); a file-size or memory limit set "
         "for the run (ulimit) can cause this."},
        {"printf 'first\\nError: no filter\\r\\n\\n' >&2\nexit 3",
         " LibreOffice ended with exit status 3. LibreOffice said: \"Error: no filter\"."},
        {"head -c 5000 /dev/zero | tr '\\0' x >&2\nexit 0",
         " LibreOffice said: \"" + std::string(200, 'x') + "...\"."},
        {"exit 0", ""},
    };
    for (const failure& each : failures) {
        temp_folder folder, system_temp;
        write_file(folder.file("blank.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        write_file(folder.file("soffice"), "#!/bin/sh\n" + each.script + "\n");
        fs::permissions(folder.file("soffice"), fs::perms::owner_all);
        environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
        environment_setting temp_dir("TMPDIR", system_temp.path().string());
        std::string message = fatal_message([&] {
            convert_blank(folder.file("blank.xls"), read_file(folder.file("blank.xls")),
                          folder.file("out.xlsx"));
        });
        EXPECT_EQ(message, "LibreOffice could not convert the blank disposition \"" +
                               folder.file("blank.xls") + "\" to .xlsx." + each.told +
                               " Check that the blank opens in LibreOffice Calc, or save it as "
                               ".xlsx and name that file in config.json.")
            << each.script;
        EXPECT_FALSE(fs::exists(folder.file("out.xlsx")));
        EXPECT_TRUE(is_empty_folder(system_temp.path()));
    }
}

TEST(LegacyConversion, StopsConverterAtTimeLimitWithAllItsChildren) {
    temp_folder folder, system_temp;
    write_file(folder.file("blank.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    // A converter that never finishes and leaves a child of its own behind.
    std::string pids = folder.file("pids");
    write_file(folder.file("soffice"),
               "#!/bin/sh\nsleep 600 &\necho $$ $! > '" + pids + "'\nwait\n");
    fs::permissions(folder.file("soffice"), fs::perms::owner_all);
    environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
    environment_setting temp_dir("TMPDIR", system_temp.path().string());
    conversion_settings settings;
    settings.time_limit_seconds = 1;
    std::string message = fatal_message([&] {
        convert_blank(folder.file("blank.xls"), read_file(folder.file("blank.xls")),
                      folder.file("out.xlsx"), settings);
    });
    EXPECT_THAT(message,
                HasSubstr("LibreOffice did not convert the blank disposition \"" +
                          folder.file("blank.xls") + "\" within 1 seconds and was stopped."));
    std::ifstream pid_file(pids);
    pid_t shell = 0, child = 0;
    ASSERT_TRUE(pid_file >> shell >> child) << "the fake converter ran";
    EXPECT_TRUE(process_gone(shell));
    EXPECT_TRUE(process_gone(child));
    EXPECT_FALSE(fs::exists(folder.file("out.xlsx")));
    EXPECT_TRUE(is_empty_folder(system_temp.path()));
}

// A process that leaves the converter's group and session (setsid) is ended
// with the call as well, whether the converter ends by itself or is stopped
// at the time limit.
TEST(LegacyConversion, EndsWhatLeftTheConvertersGroup) {
    struct escape_case {
        const char* what;
        const char* converter_end;  // after it has started the escaped process
        const char* message;
    };
    const escape_case cases[] = {
        {"the converter ends by itself", "exit 1\n", "to .xlsx. LibreOffice ended with exit"},
        {"the converter never ends", "sleep 600\n", "within 1 seconds and was stopped."},
    };
    for (const escape_case& each : cases) {
        SCOPED_TRACE(each.what);
        temp_folder folder, system_temp;
        write_file(folder.file("blank.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        std::string pid = folder.file("escaped");
        write_file(
            folder.file("soffice"),
            "#!/bin/sh\nsetsid sh -c 'echo $$ > \"$0.part\"; mv \"$0.part\" \"$0\"; exec sleep "
            "600' '" +
                pid + "' &\nwhile [ ! -s '" + pid + "' ]; do :; done\n" + each.converter_end);
        fs::permissions(folder.file("soffice"), fs::perms::owner_all);
        environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
        environment_setting temp_dir("TMPDIR", system_temp.path().string());
        conversion_settings settings;
        settings.time_limit_seconds = 1;
        std::string message = fatal_message([&] {
            convert_blank(folder.file("blank.xls"), read_file(folder.file("blank.xls")),
                          folder.file("out.xlsx"), settings);
        });
        EXPECT_THAT(message, HasSubstr(each.message));
        std::ifstream pid_file(pid);
        pid_t escaped = 0;
        ASSERT_TRUE(pid_file >> escaped) << "the escaped process started";
        EXPECT_TRUE(process_gone(escaped));
        EXPECT_TRUE(is_empty_folder(system_temp.path()));
    }
}

// A converter that never ends stops the run's batch at its limit. Its blank
// alone is not given the same limit once more, so the message tells the
// limit that was applied; of several blanks each is tried alone, and the
// message tells of the batch's call as well.
TEST(LegacyConversion, TheTimeLimitToldIsTheOneApplied) {
    struct batch_case {
        int blanks;
        int converter_starts;
        std::string message_end;
    };
    const batch_case cases[] = {
        {1, 1, "within 1 seconds and was stopped."},
        {2, 2,
         "within 1 seconds and was stopped, as was the run's first call, with every legacy "
         "blank, after 1 seconds."},
    };
    for (const batch_case& each : cases) {
        SCOPED_TRACE(std::to_string(each.blanks) + " blanks");
        temp_folder folder, system_temp;
        std::vector<std::string> blanks;
        for (int blank = 1; blank <= each.blanks; ++blank) {
            blanks.push_back(folder.file("blank" + std::to_string(blank) + ".xls"));
            write_file(blanks.back(),
                       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::to_string(blank));
        }
        std::string starts = folder.file("starts");
        write_file(folder.file("soffice"),
                   "#!/bin/sh\necho started >> '" + starts + "'\nexec sleep 600\n");
        fs::permissions(folder.file("soffice"), fs::perms::owner_all);
        environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
        environment_setting temp_dir("TMPDIR", system_temp.path().string());
        conversion_settings settings;
        settings.time_limit_seconds = 1;
        settings.further_file_seconds = 0;
        std::string message;
        {
            blank_batch batch = convert_blank_batch(blanks, settings);
            message = fatal_message([&] {
                convert_blank(blanks[0], read_file(blanks[0]), folder.file("out.xlsx"), settings,
                              batch_blank_of(batch, blanks[0]));
            });
        }
        EXPECT_THAT(message, HasSubstr("LibreOffice did not convert the blank disposition \"" +
                                       blanks[0] + "\" " + each.message_end));
        std::string started = read_file(starts);
        EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), each.converter_starts);
        EXPECT_TRUE(is_empty_folder(system_temp.path()));
    }
}

// A relative TMPDIR that starts with "-" reaches the converter as absolute
// paths only: no file name of its command line can read as an option.
TEST(LegacyConversion, PathsReachTheConverterAbsolute) {
    temp_folder folder;
    testing::working_folder inside(folder.path());
    fs::create_directory(folder.path() / "-tmp");
    write_file(folder.file("blank.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    std::string seen = folder.file("seen");
    write_file(folder.file("soffice"),
               "#!/bin/sh\nprintf '%s\\n' \"$TMPDIR\" \"$@\" > '" + seen + "'\nexit 1\n");
    fs::permissions(folder.file("soffice"), fs::perms::owner_all);
    environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
    environment_setting temp_dir("TMPDIR", "-tmp");
    fatal_message([&] { convert_blank("blank.xls", read_file("blank.xls"), "out.xlsx", {}); });
    std::vector<std::string> lines;
    std::istringstream said(read_file(seen));
    for (std::string line; std::getline(said, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u) << read_file(seen);
    // TMPDIR, then --headless --norestore -env:... --convert-to xlsx --outdir OUT INPUT.
    for (std::size_t at : {0u, 7u, 8u})
        EXPECT_TRUE(lines[at].starts_with(folder.path().string() + "/-tmp/")) << lines[at];
    EXPECT_TRUE(lines[3].starts_with("-env:UserInstallation=file:///")) << lines[3];
    EXPECT_TRUE(fs::is_empty(folder.path() / "-tmp"));
}

// A fake converter first on PATH: `body` runs with $out set to the folder
// that --outdir names, and $TMPDIR as the converter gets it.
void write_fake_converter(const temp_folder& folder, const std::string& body) {
    write_file(folder.file("soffice"),
               "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = --outdir ] && out=$2; shift; "
               "done\n" +
                   body);
    fs::permissions(folder.file("soffice"), fs::perms::owner_all);
}

const std::string legacy_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The converter's temporary files go with the private folder: it gets
// TMPDIR, TMP and TEMP inside it, and what it leaves there (LibreOffice's
// lu*.tmp files and folders) goes when the conversion ends.
TEST(LegacyConversion, ConverterTemporaryFilesStayInThePrivateFolder) {
    temp_folder folder, system_temp;
    write_file(folder.file("blank.xls"), legacy_signature);
    write_source_workbook(folder.file("converted.xlsx"));
    std::string seen = folder.file("environment");
    write_fake_converter(folder, "echo \"$TMPDIR\n$TMP\n$TEMP\" > '" + seen +
                                     "'\ntouch \"$TMPDIR/lu1234.tmp\"\nmkdir \"$TMP/lu5678.tmp\"\n"
                                     "cp '" +
                                     folder.file("converted.xlsx") + "' \"$out/blank.xlsx\"\n");
    environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
    environment_setting temp_dir("TMPDIR", system_temp.path().string());
    workbook converted = convert_blank(
        folder.file("blank.xls"), read_file(folder.file("blank.xls")), folder.file("out.xlsx"));

    EXPECT_EQ(sheet_names(converted), (std::vector<std::string>{"TV One", "Druga"}));
    EXPECT_EQ(read_file(folder.file("out.xlsx")), read_file(folder.file("converted.xlsx")));
    std::string given = read_file(seen);
    std::string private_prefix = (system_temp.path() / "tvdispo-conversion-").string();
    EXPECT_THAT(given, ::testing::MatchesRegex(private_prefix + "[^\n]*/tmp\n" + private_prefix +
                                               "[^\n]*/tmp\n" + private_prefix + "[^\n]*/tmp\n"));
    EXPECT_TRUE(is_empty_folder(system_temp.path())) << "lu*.tmp left behind";
}

// A binary file that LibreOffice could only import as lines of text (its
// every sheet one column of texts) is no spreadsheet; a workbook with a
// second column, or with a number among the lines, is one.
TEST(LegacyConversion, ABlankReadAsLinesOfTextIsNotASpreadsheet) {
    struct output_case {
        const char* what;
        std::vector<std::pair<int, int>> cells;  // (row, column) of texts
        bool number_in_a2;
        bool refused;
    };
    const output_case cases[] = {
        {"lines of text in column A, on one sheet", {{1, 1}, {2, 1}, {5, 1}}, false, true},
        {"a text in column B as well", {{1, 1}, {2, 2}}, false, false},
        {"a number among the lines", {{1, 1}}, true, false},
    };
    for (const output_case& each : cases) {
        SCOPED_TRACE(each.what);
        temp_folder folder, system_temp;
        write_file(folder.file("blank.xls"), legacy_signature + std::string(64, '\0'));
        {
            testing::xlsx_builder book(folder.file("converted.xlsx"));
            lxw_worksheet* ws = book.add_sheet("blank");
            for (const auto& [row, column] : each.cells)
                book.text(ws, row, column, "line " + std::to_string(row));
            if (each.number_in_a2)
                book.number(ws, 2, 1, 7);
            book.close();
        }
        write_fake_converter(folder,
                             "cp '" + folder.file("converted.xlsx") + "' \"$out/blank.xlsx\"\n");
        environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
        environment_setting temp_dir("TMPDIR", system_temp.path().string());
        std::string message = fatal_message([&] {
            convert_blank(folder.file("blank.xls"), read_file(folder.file("blank.xls")),
                          folder.file("out.xlsx"), {});
            throw fatal_error("converted");
        });
        if (each.refused) {
            EXPECT_THAT(message, HasSubstr("\" is not a spreadsheet: LibreOffice could only read "
                                           "it as lines of text"));
            EXPECT_FALSE(fs::exists(folder.file("out.xlsx")));
        } else {
            EXPECT_EQ(message, "converted");
        }
        EXPECT_TRUE(is_empty_folder(system_temp.path()));
    }
}

TEST(LegacyConversion, PassesNoPlanTextToTheConverterCommandLine) {
    temp_folder folder, system_temp;
    std::string hostile = folder.file("Dispozicija $(touch pwned) ; A - B.xls");
    write_file(hostile, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    std::string arguments = folder.file("arguments");
    write_file(folder.file("soffice"),
               "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + arguments + "'; done\n");
    fs::permissions(folder.file("soffice"), fs::perms::owner_all);
    environment_setting programs("PATH", folder.path().string() + ":/usr/bin:/bin");
    environment_setting temp_dir("TMPDIR", system_temp.path().string());
    std::string message =
        fatal_message([&] { convert_blank(hostile, read_file(hostile), folder.file("out.xlsx")); });
    EXPECT_THAT(message, HasSubstr("could not convert"));
    std::string given = read_file(arguments);
    EXPECT_THAT(given, HasSubstr("--headless\n--norestore\n-env:UserInstallation=file://"));
    EXPECT_THAT(given, HasSubstr("/profile\n--convert-to\nxlsx\n--outdir\n"));
    EXPECT_THAT(given, HasSubstr("/blank.xls\n"));
    EXPECT_EQ(given.find("Dispozicija"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.file("pwned")));
    EXPECT_TRUE(is_empty_folder(system_temp.path()));
}

}  // namespace
}  // namespace tvdispo
