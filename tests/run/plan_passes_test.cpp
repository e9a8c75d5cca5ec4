#include "run/plan_passes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/plan_fixture.h"
#include "report/attention_plan.h"

namespace tvdispo {
namespace {

using testing::date_at;
using testing::plan_cell;
using testing::plan_fixture;
using testing::text_at;

// Scan area C..F (3 .. 6), rows 1 .. 9; labels A and B.
const char* const config_json =
    R"({"general": {"row_max": 10, "col_min": 3, "col_max": 7, "spot_labels": ["A", "B"]}})";

// Dates in row 2 from column B to G, one column each side of the scan area.
std::vector<plan_cell> dated(std::vector<plan_cell> cells) {
    for (int column = 2; column <= 7; ++column)
        cells.push_back(date_at(2, column, 2024, 5, column));
    return cells;
}

// Two mapped plan sheets with a notes sheet between them: a near label and
// a label left of the area on the first, labels on the notes, a label right
// of the area on the last.
const std::vector<testing::plan_sheet> sheets = {
    {"Plan 1", dated({text_at(3, 4, "a"), text_at(4, 2, "B")})},
    {"Notes", dated({text_at(3, 3, "A"), text_at(5, 5, "B")})},
    {"Plan 2", dated({text_at(3, 7, "A")})},
};

// Each item's place, and each unread place as "sheet place count".
std::vector<std::string> rendered(const run_record& record) {
    std::vector<std::string> lines;
    for (const attention_item& item : record.attention)
        lines.push_back(item.where);
    for (const unread_label_record& unread : record.unread_labels)
        lines.push_back(unread.plan_sheet + " " +
                        std::to_string(static_cast<int>(unread.cells.place)) + " " +
                        std::to_string(unread.cells.count));
    return lines;
}

// The record as a walk that looked for the items sheet by sheet leaves it,
// the item `later` noted after the walk.
run_record sheet_by_sheet(const plan_fixture& plan, const attention_item& later) {
    run_record record;
    std::vector<unread_label_cells> unread;
    for (const auto& [name, mapped] :
         {std::pair{"Plan 1", true}, {"Notes", false}, {"Plan 2", true}}) {
        sheet ws = plan.ws(name);
        if (mapped) {
            for (attention_item& item :
                 plan_sheet_attention(ws, plan.section("general"), "plan.xlsx"))
                record.attention.push_back(item);
        }
        record_unread_labels(record, name, plan_unread_labels(ws, plan.section("general"), mapped));
    }
    record.attention.push_back(later);
    return record;
}

// Whether the passes ran on their worker, after a walk that stopped on the
// calling thread, or sheet by sheet on a single core, the record ends alike:
// the plan's items first, in walk order, before one noted since, the unread
// labels by sheet; a second finish adds nothing.
TEST(PlanPasses, RecordEndsAsASheetBySheetWalkLeavesIt) {
    struct way {
        const char* name;
        bool beside;
        bool started;
    };
    for (const way& each :
         {way{"on the worker", true, true}, way{"after a walk that stopped", true, false},
          way{"on a single core", false, false}}) {
        SCOPED_TRACE(each.name);
        plan_fixture plan(sheets, config_json);
        attention_item later;
        later.where = "blank.xlsx, sheet TV, cell A1";
        std::vector<std::string> expected = rendered(sheet_by_sheet(plan, later));
        ASSERT_THAT(expected, ::testing::Contains("plan.xlsx, sheet Plan 1, cell D3"));
        ASSERT_THAT(expected, ::testing::Contains("Notes 0 2"));
        ASSERT_THAT(expected, ::testing::Contains("Plan 2 2 1"));

        plan_passes passes;
        plan_passes_prepare(passes, "plan.xlsx", plan.section("general"));
        passes.beside = each.beside;
        passes.plan = open_workbook_cached(plan.folder.file("plan.xlsx"));
        for (int position = 0; position < 3; ++position) {
            sheet ws = sheet_at(passes.plan, position);
            last_stored_row(ws);  // parsed, as the walk reads a sheet
            plan_passes_keep(passes, position, sheets[static_cast<std::size_t>(position)].name,
                             position != 1);
            EXPECT_EQ(plan_passes_hold(passes, position), each.beside);
        }
        run_record record;
        if (each.started)
            plan_passes_start(passes);
        record.attention.push_back(later);
        plan_passes_finish(passes, record);
        EXPECT_EQ(rendered(record), expected);
        plan_passes_finish(passes, record);
        EXPECT_EQ(rendered(record), expected);
    }
}

}  // namespace
}  // namespace tvdispo
