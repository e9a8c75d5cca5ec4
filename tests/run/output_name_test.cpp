#include "run/output_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "errors/fatal_error.h"
#include "support/fatal_message.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using ::testing::HasSubstr;

TEST(OutputName, BuildsNameFromProfileClientBrandAndMonth) {
    struct example {
        const char* disp;
        const char* client;
        const char* brand;
        int year;
        int month;
        const char* name;
    };
    const example examples[] = {
        {"alpha_disp", "Acme", "Cola", 2024, 2,
         "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024"},
        {"disp_alpha", "Acme", "Cola", 2024, 2,
         "Dispozicija  ALPHA - Acme Cola 1.2.2024-29.2.2024"},
        {"DISP_X", "Acme", "Cola", 2023, 2, "Dispozicija DISP X - Acme Cola 1.2.2023-28.2.2023"},
        {"display", "Acme", "Cola", 2023, 3, "Dispozicija LAY - Acme Cola 1.3.2023-31.3.2023"},
        {"alpha", "Acme", "Cola", 2023, 4, "Dispozicija ALPHA - Acme Cola 1.4.2023-30.4.2023"},
        {"alpha", "Acme", "Cola", 1900, 2, "Dispozicija ALPHA - Acme Cola 1.2.1900-28.2.1900"},
        {"alpha", "Acme", "Cola", 2000, 2, "Dispozicija ALPHA - Acme Cola 1.2.2000-29.2.2000"},
        {"alpha", "Acme", "Cola", 2025, 12, "Dispozicija ALPHA - Acme Cola 1.12.2025-31.12.2025"},
        // Removal runs once, left to right: what it leaves is not searched again.
        {"ddispisp", "Acme", "Cola", 2025, 6, "Dispozicija DISP - Acme Cola 1.6.2025-30.6.2025"},
        {"dispdisp", "Acme", "Cola", 2025, 6, "Dispozicija  - Acme Cola 1.6.2025-30.6.2025"},
        // Full Unicode upper case; client and brand are kept as written, blanks included.
        {"straße_čž_disp", "  acme ", "cola", 2025, 1,
         "Dispozicija STRASSE ČŽ  -   acme  cola 1.1.2025-31.1.2025"},
        {"x", "A..B", "..", 2025, 1, "Dispozicija X - A..B .. 1.1.2025-31.1.2025"},
    };
    for (const example& each : examples) {
        EXPECT_EQ(output_name(each.disp, make_text(each.client), make_text(each.brand), each.year,
                              each.month),
                  each.name)
            << each.disp;
    }
}

TEST(OutputName, RefusesClientOrBrandThatIsNotText) {
    EXPECT_THAT(
        fatal_message([] { output_name("a", make_number(12), make_text("Cola"), 2025, 1); }),
        HasSubstr("client name on the cover page must be text"));
    EXPECT_THAT(
        fatal_message([] { output_name("a", make_number(12), make_text("Cola"), 2025, 1); }),
        HasSubstr("the number 12"));
    EXPECT_THAT(fatal_message([] {
                    output_name("a", make_text("Acme"), make_calendar_date({2025, 1, 2}), 2025, 1);
                }),
                HasSubstr("brand name on the cover page must be text to build the output file "
                          "name, not the date 2025-01-02"));
    EXPECT_THAT(
        fatal_message([] { output_name("a", make_text("Acme"), make_boolean(true), 2025, 1); }),
        HasSubstr("brand name"));
}

TEST(OutputFileName, AcceptsPlainNamesOnly) {
    std::string longest(255 - 5, 'a');
    check_output_file_name("Dispozicija ALPHA  - A..B .. 1.1.2025-31.1.2025.xlsx");
    check_output_file_name("..x.xls");
    check_output_file_name(longest + ".xlsx");

    struct hostile {
        std::string name;
        const char* reason;
    };
    const hostile hostiles[] = {
        {"Dispozicija A - ../../etc Cola.xlsx", "holds a \"/\""},
        {"Dispozicija A - Acme/ Cola.xlsx", "holds a \"/\""},
        {std::string("Dispozicija A - Ac\0me Cola.xlsx", 31), "holds a NUL character"},
        {longest + "a.xlsx", "longer than a file name may be"},
        {"..", "no file name"},
        {"", "no file name"},
    };
    for (const hostile& each : hostiles) {
        std::string message = fatal_message([&] { check_output_file_name(each.name); });
        EXPECT_THAT(message, HasSubstr(each.reason)) << each.name;
        EXPECT_EQ(message.find('\0'), std::string::npos) << "the message shows a NUL as \\0";
    }
    EXPECT_THAT(fatal_message([] { check_output_file_name("a/b.xlsx"); }),
                HasSubstr("\"a/b.xlsx\""));
    // A client of megabytes shows by its start and its size, not in full.
    std::string enormous = "Dispozicija A - ";
    enormous.append(1 << 20, 'x').append(" Cola.xlsx");
    std::string message = fatal_message([&] { check_output_file_name(enormous); });
    EXPECT_THAT(message, HasSubstr("\"Dispozicija A - xxx"));
    std::string size_note = std::to_string(enormous.size()).append(" bytes in all)");
    EXPECT_THAT(message, HasSubstr(size_note));
    EXPECT_LT(message.size(), 1000u);
    EXPECT_THAT(fatal_message([] { check_output_file_name(std::string("a\0b.xlsx", 8)); }),
                HasSubstr("\"a\\0b.xlsx\""));
}

}  // namespace
}  // namespace tvdispo
