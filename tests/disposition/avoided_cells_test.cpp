#include "disposition/avoided_cells.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo {
namespace {

using ::testing::HasSubstr;
using testing::temp_folder;
using testing::xlsx_builder;

// A form sheet (rows and columns from 1) whose programme rows start at row
// 3: a grey cell E4 among them, and a green one in the header row above,
// which no spot can take.
std::string write_form(const temp_folder& folder) {
    std::string path = folder.file("form.xlsx");
    xlsx_builder book(path);
    lxw_worksheet* ws = book.add_sheet("TV1");
    book.blank(ws, 1, 5, book.format("", 0x00FF00));
    book.text(ws, 3, 3, "20:00");
    book.blank(ws, 4, 5, book.format("", 0xC0C0C0));
    book.close();
    return path;
}

std::string items_text(const std::vector<attention_item>& items) {
    std::string text;
    for (const attention_item& item : items)
        text += item.what + " | " + item.where + " | " + item.check + "\n";
    return text;
}

TEST(AvoidedCells, SettingsThatKeepNoCellFree) {
    temp_folder folder;
    workbook form = open_workbook_cached(write_form(folder));
    sheet ws = sheet_by_name(form, "TV1");
    std::string grey = std::to_string(style_index(cell_at(ws, 4, 5)));
    ASSERT_EQ(fill_color_text(cell_at(ws, 4, 5)), "FFC0C0C0");
    struct case_ {
        std::string settings;
        std::vector<std::string> expected;  // one part of each item, in order
    };
    std::vector<case_> cases = {
        {R"("color_to_avoid": "FFC0C0C0", "style_ids_to_avoid": [)" + grey + "]", {}},
        {R"("color_to_avoid": "ffc0c0c0")", {"the form's fill is \"FFC0C0C0\""}},
        {R"("color_to_avoid": "FF00FF00")", {"\"FF00FF00\" is the fill of no programme cell"}},
        {R"("color_to_avoid": "C0C0C0")", {}},  // told by the configuration's own item
        {R"("style_ids_to_avoid": [)" + grey + ", 99]", {"lists 99, the style of no"}},
        {R"("style_ids_to_avoid": ["2"])", {}},  // the placement stops on it
    };
    for (const case_& each : cases) {
        config conf = parse_config(R"({"alpha_disp": {)" + each.settings + "}}");
        std::vector<attention_item> items =
            avoided_cells_attention(ws, 3, config_section_named(conf, "alpha_disp"), "form.xlsx");
        ASSERT_EQ(items.size(), each.expected.size()) << each.settings << "\n" << items_text(items);
        for (std::size_t index = 0; index < items.size(); ++index) {
            EXPECT_THAT(items_text({items[index]}), HasSubstr(each.expected[index]));
            EXPECT_THAT(items[index].where, HasSubstr("form.xlsx, sheet TV1")) << each.settings;
        }
    }
}

}  // namespace
}  // namespace tvdispo
