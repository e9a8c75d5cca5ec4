#include "run/plan_passes.h"

#include <iterator>
#include <utility>

#include "errors/fatal_error.h"
#include "platform/background_work.h"
#include "platform/core_count.h"
#include "platform/stop_signals.h"
#include "report/attention_plan.h"
#include "run/memory_shortage.h"

namespace tvdispo {

namespace {

// The passes over one kept sheet, which is let go afterwards when the
// passes hold it. A pass that meets a fault in the keys it reads (or in the
// sheet) gives nothing: the reading tells that fault, or passes over it, as
// it may.
plan_sheet_found sheet_passes(const plan_passes& passes, const plan_sheet_pass& kept) {
    sheet ws = sheet_at(passes.plan, kept.position);
    plan_sheet_found found;
    if (kept.mapped) {
        try {
            found.attention = plan_sheet_attention(ws, passes.g_conf, passes.plan_path);
        } catch (const fatal_error&) {
        }
    }
    try {
        found.unread = plan_unread_labels(ws, passes.g_conf, kept.mapped);
    } catch (const fatal_error&) {
    }
    if (passes.beside)
        release_sheet(ws);
    return found;
}

// The passes over the kept sheets not done yet, in walk order; `done`
// counts those whose findings are kept, so that a fault halfway leaves the
// rest to be done again.
void run_passes(plan_passes& passes) {
    while (passes.done < passes.sheets.size()) {
        passes.found.push_back(sheet_passes(passes, passes.sheets[passes.done]));
        ++passes.done;
    }
}

}  // namespace

// A worker on a single core would take turns with the run and read each
// sheet long after its parse; there the passes read it while it is fresh.
void plan_passes_prepare(plan_passes& passes, const std::string& plan_path,
                         const config_section& g_conf) {
    passes.plan_path = plan_path;
    passes.g_conf = g_conf;
    passes.beside = core_count_usable() > 1;
}

void plan_passes_keep(plan_passes& passes, int position, const std::string& name, bool mapped) {
    passes.sheets.push_back({position, name, mapped});
    if (!passes.beside)
        run_passes(passes);
}

bool plan_passes_hold(const plan_passes& passes, int position) {
    return passes.beside && !passes.sheets.empty() && passes.sheets.back().position == position;
}

// The worker begins while stop signals are held back and so keeps them held
// all its life: a stop is handled where the run registers its temporary
// files, and the worker makes none.
void plan_passes_start(plan_passes& passes) {
    if (passes.done == passes.sheets.size())
        return;
    stop_signals_held held;
    passes.worker = background_start([&passes] { run_passes(passes); });
}

// A worker that failed (it may find too little memory where the run alone
// would not) leaves its sheets to this thread, which tells a true fault as
// a walk that ran the passes sheet by sheet would have.
void plan_passes_finish(plan_passes& passes, run_record& record) {
    if (passes.finished)
        return;
    if (passes.worker.valid()) {
        try {
            passes.worker.get();
        } catch (...) {
        }
    }
    while (passes.done < passes.sheets.size()) {
        const plan_sheet_pass& kept = passes.sheets[passes.done];
        passes.found.push_back(
            naming_memory_shortage("read " + passes.plan_path + ", sheet '" + kept.name + "'",
                                   [&] { return sheet_passes(passes, kept); }));
        ++passes.done;
    }
    std::vector<attention_item> items;
    for (std::size_t index = 0; index < passes.sheets.size(); ++index) {
        plan_sheet_found& found = passes.found[index];
        items.insert(items.end(), std::make_move_iterator(found.attention.begin()),
                     std::make_move_iterator(found.attention.end()));
        record_unread_labels(record, passes.sheets[index].name, found.unread);
    }
    record.attention.insert(record.attention.begin(), std::make_move_iterator(items.begin()),
                            std::make_move_iterator(items.end()));
    close_workbook(passes.plan);
    passes.finished = true;
}

}  // namespace tvdispo
