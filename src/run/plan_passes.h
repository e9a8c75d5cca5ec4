#pragma once
// The passes over the plan's sheets that only the record reads: a mapped
// sheet's attention items (plan_sheet_attention) and the labels a sheet's
// reading never visits (plan_unread_labels). No form depends on them, so
// once the walk of the plan has ended they run on a worker beside the
// forms, over the sheets the walk left parsed, and are joined before the
// record is read. From then on the plan's workbook is the worker's alone:
// the run reads nothing of it (every other workbook of the run, also one of
// the same file, is a handle of its own), for its sheets' parse state and
// lookup caches are not shared between threads. Each sheet is let go once
// its passes are done. On a single core, where a worker would only take
// turns with the run, the passes go over each sheet as the walk reads it,
// which lets it go as before. Either way the record ends as a walk that
// ran the passes sheet by sheet leaves it: the plan's items before every
// later one, the sheets in walk order.

#include <cstddef>
#include <future>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/unread_labels.h"
#include "record/run_record.h"

namespace tvdispo {

// A sheet of the walk that the passes go over, by position in the plan.
struct plan_sheet_pass {
    int position = 0;
    std::string name;
    bool mapped = false;  // read with a plan profile: its attention items too
};

// What the passes found on one sheet.
struct plan_sheet_found {
    std::vector<attention_item> attention;
    std::vector<unread_label_cells> unread;
};

// The plan as the walk leaves it for the passes, and their progress. Kept
// in place (never moved) once started: the worker uses it.
struct plan_passes {
    std::string plan_path;
    config_section g_conf;
    workbook plan;                        // open while the passes need it
    std::vector<plan_sheet_pass> sheets;  // in walk order
    std::vector<plan_sheet_found> found;  // the first `done` sheets' findings
    std::size_t done = 0;
    bool beside = false;    // the passes wait for the worker (more than one core)
    bool finished = false;  // noted in the record, the plan closed
    // Last, so that it goes first: a worker still running is waited for
    // before what it uses goes.
    std::future<void> worker;
};

// Readies `passes` for the walk of the plan at `plan_path` (which then opens
// it into passes.plan), its passes reading `g_conf`.
void plan_passes_prepare(plan_passes& passes, const std::string& plan_path,
                         const config_section& g_conf);

// Notes the sheet at `position` of passes.plan for the passes, before its
// reading: on a single core they go over it now (std::bad_alloc goes on);
// else the sheet is handed over to them once read.
void plan_passes_keep(plan_passes& passes, int position, const std::string& name, bool mapped);

// Whether the passes hold the sheet at `position` (and let it go
// themselves); else the walk lets it go once read.
bool plan_passes_hold(const plan_passes& passes, int position);

// Starts the passes on a worker, which holds stop signals back and writes
// nothing; without a thread they wait for plan_passes_finish. Nothing to
// start when no sheet is held. The caller reads passes.plan no more.
void plan_passes_start(plan_passes& passes);

// Waits for the passes (running those the worker left, all of them when it
// never started, here), notes their findings in `record` (the attention
// items before those noted since the walk) and closes the plan; nothing
// after the first call. Looking for the items never stops a run: a fault in
// the keys they read is left for the reading to tell. Should memory run
// out here, the fatal error names the plan sheet, as its reading would.
void plan_passes_finish(plan_passes& passes, run_record& record);

}  // namespace tvdispo
