// The Attention sheet: what the run accepted but looks like a mistake, one
// row each.
#include <string>
#include <vector>

#include "report/attention_list.h"
#include "report/report_sheet.h"
#include "report/run_summary.h"

namespace tvdispo::report {

void write_attention_sheet(report_formats& formats, const run_record& record) {
    report_sheet sheet = add_report_sheet(formats, "Attention");
    // Long texts wrap, so that the advice fits a landscape page in full.
    sheet.wrap_widths = {{0, 45}, {1, 40}, {2, 60}};
    put_header(sheet, 0, {"What", "Where", "What to check"});
    int row = 1;
    auto put_item = [&](const attention_item& item) {
        fit_row_height(sheet, row, {{0, item.what}, {1, item.where}, {2, item.check}});
        put_text(sheet, row, 0, item.what);
        put_text(sheet, row, 1, item.where);
        put_text(sheet, row, 2, item.check);
        ++row;
    };
    for (const attention_item& item : attention_items(record))
        put_item(item);
    // Then the texts that the sheets so far (this one included) had to cut;
    // each note is short, so none of them adds another.
    for (std::size_t cut = 0; cut < formats.cut_texts.size(); ++cut)
        put_item(attention_item(formats.cut_texts[cut]));
    worksheet_freeze_panes(sheet.ws, 1, 0);
    check_sheet_written(sheet, worksheet_autofilter(sheet.ws, 0, 0, std::max(row - 1, 1), 2));
    fit_columns(sheet);
    print_one_page_wide(sheet);
}

}  // namespace tvdispo::report
