// A broken converter, a file-size limit, too little memory: each ends in a clear message, with
// nothing broken or temporary left in the working folder or TMPDIR, the inputs unchanged and no
// process left running.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bad_input/bad_input_checks.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/hostile_workbook.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

const std::string output_name = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024";
const std::vector<std::string> campaign_inputs = {"config.json", "plan.xlsx", "blank_alpha.xlsx"};

// No file of the run but its log, outputs of `output_names` and the inputs
// stands in `folder`: nothing hidden, nothing temporary.
void expect_only(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : files_in(folder)) {
        bool log = name.starts_with("log_") && name.ends_with(".txt");
        bool known = std::find(names.begin(), names.end(), name) != names.end();
        EXPECT_TRUE(log || known) << "left in the working folder: " << name;
    }
}

// The default campaign with a legacy blank (its signature is all the fake
// converter needs) and a fake converter first on PATH, which runs `script`
// with $out the folder LibreOffice is told to write into.
watched_run_options with_fake_converter(const watched_folder& folder, const std::string& script) {
    campaign_fixture campaign = default_campaign();
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.work());
    write_file(folder.file("blank_alpha.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    fs::path programs = folder.outside() / "programs";
    fs::create_directories(programs);
    write_file((programs / "soffice").string(),
               "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\n" +
                   script);
    fs::permissions(programs / "soffice", fs::perms::owner_all);
    return {{"PATH=" + programs.string() + ":/usr/bin:/bin"}, {}};
}

// What the converter writes is checked before it reaches the working folder.
TEST(broken_converter, output_that_is_no_sound_workbook_is_refused_and_not_kept) {
    struct output {
        const char* what;
        std::string script;
        const char* message;
    };
    temp_folder fixtures;
    write_campaign(default_campaign(), fixtures.path());
    std::string bomb = fixtures.file("blank_alpha.xlsx");
    std::string sheet = workbook_part(bomb, "xl/worksheets/sheet1.xml");
    std::string rows;
    for (int i = 0; i < 200'000; ++i)
        rows += "<row/>";
    sheet.insert(sheet.find("<sheetData>") + 11, rows);
    workbook_rebuild(bomb, {{"xl/worksheets/sheet1.xml", sheet}});
    const output outputs[] = {
        {"5 KB of garbage after the zip signature",
         "printf 'PK\\003\\004' > \"$out/blank.xlsx\"\n"
         "head -c 5000 /dev/urandom >> \"$out/blank.xlsx\"\n",
         "(LibreOffice's conversion of blank_alpha.xls)\": it is not a zip archive"},
        {"a sheet that inflates a thousandfold", "cp '" + bomb + "' \"$out/blank.xlsx\"\n",
         "zip bomb refused"},
        {"3 GiB starting with the zip signature",
         "printf 'PK\\003\\004' > \"$out/blank.xlsx\"\ntruncate -s 3G \"$out/blank.xlsx\"\n",
         "LibreOffice converted the blank disposition \"blank_alpha.xls\" into a file larger "
         "than 2 GiB"},
    };
    for (const output& each : outputs) {
        SCOPED_TRACE(each.what);
        watched_folder folder;
        watched_run_options options = with_fake_converter(folder, each.script);
        watched_run_result result =
            folder.run({"config.json", "plan.xlsx", "blank_alpha.xls"}, 60, options);
        expect_refused(result, each.message);
        expect_only(folder.work(),
                    {"config.json", "plan.xlsx", "blank_alpha.xls", output_name + ".xls"});
    }
}

// LibreOffice's own temporary files (lu*.tmp) go with the private folder.
TEST(broken_converter, temporary_files_it_leaves_go_with_its_folder) {
    temp_folder fixtures;
    write_campaign(default_campaign(), fixtures.path());
    watched_folder folder;
    watched_run_options options = with_fake_converter(
        folder, "touch \"$TMPDIR/lu1234.tmp\"\nmkdir \"$TMP/lu5678.tmp\"\ncp '" +
                    fixtures.file("blank_alpha.xlsx") + "' \"$out/blank.xlsx\"\n");
    watched_run_result result =
        folder.run({"config.json", "plan.xlsx", "blank_alpha.xls"}, 60, options);
    expect_contained(result);  // TMPDIR among the places that must stay as they were
    EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    expect_only(folder.work(), {"config.json", "plan.xlsx", "blank_alpha.xls", output_name + ".xls",
                                output_name + ".xlsx"});
}

TEST(file_size_limit, is_a_write_error_that_leaves_nothing) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    // The blank's copy is the first file that does not fit; the log's lines do.
    watched_run_result result =
        folder.run(campaign_inputs, 60, {{}, {"/usr/bin/prlimit", "--fsize=2000", "--"}});
    expect_refused(result,
                   "Cannot write the output file \"" + output_name + ".xlsx\": File too large");
    expect_only(folder.work(), campaign_inputs);
}

// Two profiles, the first with a spot in every day of 18 programme rows, so
// that its filled form is larger than its blank. A file-size limit between the two lets the
// blank's copy through and stops the filled form, while the run already
// fills the second profile: the run still ends as one that takes one step at
// a time, the first output its blank's copy and nothing of the second
// profile written or told, on the console or in the log.
TEST(file_size_limit, a_form_that_does_not_fit_ends_the_run_before_the_next_profile) {
    campaign_fixture campaign = default_campaign();
    campaign.plan_sheets[0].spots.clear();
    for (int hour = 6; hour < 24; ++hour) {
        for (int day = 1; day <= 29; ++day) {
            fixture_spot spot;
            std::string hours = std::to_string(hour);
            spot.show = "Show ";
            spot.show += hours;
            spot.time = hours;
            spot.time += ":00-";
            spot.time += hours;
            spot.time += ":30";
            spot.day = day;
            spot.label = day % 2 ? "A" : "B";
            campaign.plan_sheets[0].spots.push_back(spot);
        }
    }
    campaign.profiles.push_back(make_profile("beta_disp", {"TV Two"}, "blank_beta.xlsx"));
    fixture_spot second;
    second.station = "TV Two";
    campaign.plan_sheets[0].spots.push_back(second);
    const std::string first_output = output_name + ".xlsx";
    const std::string second_output = "Dispozicija BETA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
    std::vector<std::string> inputs = campaign_inputs;
    inputs.push_back("blank_beta.xlsx");

    watched_folder unlimited;
    write_campaign(campaign, unlimited.work());
    watched_run_result whole = unlimited.run(inputs);
    ASSERT_EQ(whole.run.exit_status, 0) << whole.run.standard_error;
    ASSERT_THAT(whole.run.standard_output, HasSubstr("Filling disposition for tv tv two."));
    std::uintmax_t blank = fs::file_size(unlimited.file("blank_alpha.xlsx"));
    std::uintmax_t filled = fs::file_size(unlimited.file(first_output));
    ASSERT_GT(filled, blank + 200) << "the filled form must be larger than its blank";
    ASSERT_LT(only_log(unlimited.work()).size(), blank);

    watched_folder folder;
    write_campaign(campaign, folder.work());
    std::string limit = "--fsize=" + std::to_string((blank + filled) / 2);
    watched_run_result result = folder.run(inputs, 60, {{}, {"/usr/bin/prlimit", limit, "--"}});
    expect_refused(result, "Cannot save the workbook \"" + first_output + "\": File too large");
    EXPECT_EQ(read_file(folder.file(first_output)), read_file(folder.file("blank_alpha.xlsx")));
    EXPECT_FALSE(fs::exists(folder.file(second_output)));
    EXPECT_THAT(result.run.standard_output, HasSubstr("Filling disposition for tv tv one."));
    EXPECT_THAT(result.run.standard_output, Not(HasSubstr("tv two")));
    EXPECT_THAT(only_log(folder.work()), Not(HasSubstr("tv two")));
    std::vector<std::string> left = inputs;
    left.push_back(first_output);
    expect_only(folder.work(), left);
}

// The sheet `part` of `path` gets 60 MB of numbers below its cells: little to
// store (numbers that vary compress about tenfold, within the zip-bomb rule),
// a lot to parse.
void enlarge_sheet(const std::string& path, const std::string& part) {
    std::string xml = workbook_part(path, part);
    std::string rows;
    unsigned value = 12345;
    for (int row = 1000; rows.size() < 60'000'000; ++row) {
        std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\">";
        for (char column = 'A'; column <= 'J'; ++column) {
            value = value * 1103515245u + 12345u;
            rows += "<c r=\"" + std::string(1, column) + r + "\"><v>" +
                    std::to_string(value % 100000) + "</v></c>";
        }
        rows += "</row>";
    }
    xml.insert(xml.find("</sheetData>"), rows);
    workbook_rebuild(path, {{part, xml}});
}

// Too little memory is told as such, naming the file and the sheet: never an
// internal type name, never "malformed XML" for a sound part.
TEST(memory_limit, is_told_naming_the_file_and_sheet) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer reserves more address space than the limit allows";
#endif
    temp_folder source;
    write_campaign(default_campaign(), source.path());
    enlarge_sheet(source.file("plan.xlsx"), "xl/worksheets/sheet2.xml");
    for (int mebibytes : {150, 400, 2000}) {
        SCOPED_TRACE(std::to_string(mebibytes) + " MiB of address space");
        watched_folder folder;
        for (const std::string& name : campaign_inputs)
            fs::copy_file(source.file(name), folder.file(name));
        watched_run_result result = folder.run(
            campaign_inputs, 60,
            {{}, {"/usr/bin/prlimit", "--as=" + std::to_string(mebibytes * 1024L * 1024L), "--"}});
        if (mebibytes == 2000) {
            expect_contained(result);
            EXPECT_EQ(result.run.exit_status, 0) << "the plan is sound and this is enough for it";
            continue;
        }
        expect_refused(result, "not enough memory to read plan.xlsx, sheet 'Plan'\n");
        EXPECT_THAT(result.run.standard_error, Not(HasSubstr("alloc")));
        EXPECT_THAT(result.run.standard_error, Not(HasSubstr("malformed")));
        expect_only(folder.work(), campaign_inputs);
    }
}

// config.json gets a list of four million numbers (30 MB) in general, which
// the run does not use but must parse.
void enlarge_config(const std::string& path) {
    std::string json = read_file(path);
    std::string padding = "\"padding\": [0";
    for (int number = 1; number < 4'000'000; ++number)
        padding.append(",").append(std::to_string(number));
    json.insert(json.find('{', json.find("\"general\"")) + 1, padding + "],");
    write_file(path, json);
}

// The same for config.json and a blank: the message names the file, and the
// process ends by itself with status 1 (the JSON library's clean-up must not
// need the memory that ran out).
TEST(memory_limit, is_told_for_config_json_and_a_blank) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer reserves more address space than the limit allows";
#endif
    struct large_input {
        const char* what;
        std::function<void(const temp_folder&)> enlarge;
        std::string message;
    };
    const large_input inputs[] = {
        {"config.json", [](const temp_folder& f) { enlarge_config(f.file("config.json")); },
         "not enough memory to read config.json\n"},
        {"the blank",
         [](const temp_folder& f) {
             enlarge_sheet(f.file("blank_alpha.xlsx"), "xl/worksheets/sheet1.xml");
         },
         "not enough memory to read and fill Dispozicija ALPHA  - Acme Cola "
         "1.2.2024-29.2.2024.xlsx, "
         "the copy of blank_alpha.xlsx\n"},
    };
    for (const large_input& input : inputs) {
        SCOPED_TRACE(input.what);
        temp_folder source;
        write_campaign(default_campaign(), source.path());
        input.enlarge(source);
        for (int mebibytes : {150, 2000}) {
            SCOPED_TRACE(std::to_string(mebibytes) + " MiB of address space");
            watched_folder folder;
            for (const std::string& name : campaign_inputs)
                fs::copy_file(source.file(name), folder.file(name));
            watched_run_result result = folder.run(
                campaign_inputs, 60,
                {{},
                 {"/usr/bin/prlimit", "--as=" + std::to_string(mebibytes * 1024L * 1024L), "--"}});
            if (mebibytes == 2000) {
                expect_contained(result);
                EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
                continue;
            }
            expect_refused(result, input.message);
            EXPECT_THAT(result.run.standard_error, Not(HasSubstr("alloc")));
            // The copy of the blank that could not be filled stays, as
            // after any failure of the fill.
            std::vector<std::string> left = campaign_inputs;
            left.push_back("Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx");
            expect_only(folder.work(), left);
        }
    }
}

}  // namespace
}  // namespace tvdispo::testing
