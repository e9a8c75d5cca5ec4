// run_bench: times tvdispo against the floor program on generated campaigns.
//
// For each size it generates the campaign once, runs tvdispo (each time in a
// fresh copy of the campaign folder) and the floor in turn, a warm-up and then
// --runs timed runs each, and prints the median wall time and peak memory of
// each and their ratios; last, how the cost grows with the size. Each child is
// timed from fork to exit, and its peak resident set comes from wait4's rusage
// of that child alone. A tvdispo run that fails is reported with its exit
// status and the tail of its output; no figure is made up for it.
//
// Last, the legacy scenario: one campaign whose blanks are .xls (made by
// LibreOffice from the generated forms), with its stations in 1, 4 and 8
// disposition profiles, so that the same sheets come in 1, 4 or 8 legacy
// blanks; tvdispo's time in each, and the ratio of 8 to 1.
//
//     run_bench --tvdispo BIN --generator BIN --floor BIN --check BIN --work DIR
//               [--runs N] [--scales 1,0.5,2] [--timeout SECONDS] [--legacy 1|0] [--report NAME]
//
// At each size tvdispo runs four ways, in turn: without the booking report,
// with it (general.file_report set to --report NAME, report.xlsx by default),
// and both again on one core (the child bound to CPU 0, as taskset -c 0
// would). The report's floor (report_floor) then writes the cells of the
// report that the warm-up run wrote with libxlsxwriter alone, for the
// report's cost (with minus without) to be held against it.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "expected_cells.h"
#include "package_parts.h"

namespace {

namespace fs = std::filesystem;

struct options {
    std::string tvdispo, generator, floor, check, report_floor;
    fs::path work;
    int runs = 5;
    std::vector<double> scales = {1.0, 0.5, 2.0};
    int timeout_seconds = 900;
    std::string report = "report.xlsx";  // the booking report's name in the runs that write one
    bool legacy = true;                  // the legacy scenario, where LibreOffice is on PATH
};

std::vector<double> parse_scales(const std::string& text) {
    std::vector<double> scales;
    std::stringstream stream(text);
    for (std::string piece; std::getline(stream, piece, ',');)
        scales.push_back(std::stod(piece));
    if (scales.empty())
        throw std::runtime_error("--scales needs at least one size");
    return scales;
}

options parse_options(int argc, char** argv) {
    options parsed;
    for (int index = 1; index + 1 < argc; index += 2) {
        std::string name = argv[index], value = argv[index + 1];
        if (name == "--tvdispo")
            parsed.tvdispo = fs::absolute(value).string();
        else if (name == "--generator")
            parsed.generator = fs::absolute(value).string();
        else if (name == "--floor")
            parsed.floor = fs::absolute(value).string();
        else if (name == "--check")
            parsed.check = fs::absolute(value).string();
        else if (name == "--report-floor")
            parsed.report_floor = fs::absolute(value).string();
        else if (name == "--work")
            parsed.work = fs::absolute(value);
        else if (name == "--runs")
            parsed.runs = std::max(1, std::stoi(value));
        else if (name == "--scales")
            parsed.scales = parse_scales(value);
        else if (name == "--timeout")
            parsed.timeout_seconds = std::stoi(value);
        else if (name == "--legacy")
            parsed.legacy = value != "0";
        else if (name == "--report")
            parsed.report = value;
        else
            throw std::runtime_error("unknown flag " + name);
    }
    if (argc % 2 == 0)
        throw std::runtime_error("every flag needs a value");
    if (parsed.tvdispo.empty() || parsed.generator.empty() || parsed.floor.empty() ||
        parsed.check.empty() || parsed.report_floor.empty() || parsed.work.empty())
        throw std::runtime_error(
            "--tvdispo, --generator, --floor, --check, --report-floor and --work are required");
    if (parsed.report.empty() || parsed.report.find_first_of("\"\\/") != std::string::npos)
        throw std::runtime_error("--report needs a plain file name");
    return parsed;
}

// ---------------------------------------------------------------- running a child

struct child_result {
    int exit_status = -1;  // -1: killed by a signal or by the timeout
    bool timed_out = false;
    double seconds = 0;
    long peak_kib = 0;
    fs::path output_file, error_file;
};

// Child side of a run: working folder, output files, no input, then exec.
[[noreturn]] void exec_child(const std::vector<std::string>& command, const fs::path& folder,
                             const fs::path& output_file, const fs::path& error_file,
                             bool one_core) {
    if (one_core) {
        cpu_set_t first;
        CPU_ZERO(&first);
        CPU_SET(0, &first);
        if (sched_setaffinity(0, sizeof first, &first) != 0)
            _exit(125);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int input = open("/dev/null", O_RDONLY);
    int output = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int error = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || error < 0 || chdir(folder.c_str()) != 0)
        _exit(126);
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    std::vector<char*> arguments;
    for (const std::string& piece : command)
        arguments.push_back(const_cast<char*>(piece.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
}

// Waits for the child up to the timeout (SIGCHLD is blocked, so it can be
// awaited with sigtimedwait), killing it when time is up.
bool wait_child(pid_t pid, int timeout_seconds, int& status, rusage& usage) {
    sigset_t child_signal;
    sigemptyset(&child_signal);
    sigaddset(&child_signal, SIGCHLD);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    for (;;) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            return true;
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            break;
        auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec wait_for{static_cast<time_t>(nanoseconds / 1000000000),
                          static_cast<long>(nanoseconds % 1000000000)};
        sigtimedwait(&child_signal, nullptr, &wait_for);
    }
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return false;
}

// Runs `command` in `folder`, its output into files beside `log_stem`.
child_result run_child(const std::vector<std::string>& command, const fs::path& folder,
                       const fs::path& log_stem, int timeout_seconds, bool one_core = false) {
    child_result result;
    result.output_file = log_stem.string() + ".stdout";
    result.error_file = log_stem.string() + ".stderr";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    if (pid == 0)
        exec_child(command, folder, result.output_file, result.error_file, one_core);
    int status = 0;
    rusage usage{};
    bool exited = wait_child(pid, timeout_seconds, status, usage);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.timed_out = !exited;
    result.peak_kib = usage.ru_maxrss;
    if (exited && WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return result;
}

std::string file_text(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The last `count` lines of a file, indented.
std::string tail_lines(const fs::path& path, std::size_t count) {
    std::vector<std::string> lines;
    std::stringstream text(file_text(path));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    std::string tail;
    for (std::size_t index = lines.size() > count ? lines.size() - count : 0; index < lines.size();
         ++index)
        tail += "      | " + lines[index] + "\n";
    return tail.empty() ? "      | (nothing)\n" : tail;
}

std::string failure_text(const std::string& what, const child_result& result) {
    std::string text = "   " + what + " FAILED: ";
    text += result.timed_out         ? "killed after the timeout"
            : result.exit_status < 0 ? "ended by a signal"
                                     : "exit status " + std::to_string(result.exit_status);
    return text + "\n    standard error (tail):\n" + tail_lines(result.error_file, 15) +
           "    standard output (tail):\n" + tail_lines(result.output_file, 6);
}

// ---------------------------------------------------------------- one size

struct series {
    std::vector<double> seconds;
    std::vector<long> peak_kib;
    std::optional<std::string> failure;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double median_mib(const std::vector<long>& kib) {
    std::vector<double> values(kib.begin(), kib.end());
    return median(values) / 1024.0;
}

// The five ways tvdispo runs at each size. The last reruns the campaign with
// the report over the forms of an earlier run, which it compares its own
// with before replacing them.
struct tvdispo_way {
    std::string name;  // as printed
    std::string stem;  // of its runs' files
    bool report = false;
    bool one_core = false;
    bool earlier_forms = false;  // the forms of the warm-up run with report stand at the outputs
};

const std::vector<tvdispo_way> tvdispo_ways = {
    {"tvdispo", "tvdispo", false, false},
    {"tvdispo with report", "tvdispo-report", true, false},
    {"tvdispo on one core", "tvdispo-one-core", false, true},
    {"tvdispo with report on one core", "tvdispo-report-one-core", true, true},
    {"tvdispo with report, earlier", "tvdispo-report-earlier", true, false, true},
};

struct size_result {
    double scale;
    std::map<std::string, std::string> summary;  // the generator's summary line
    long long plan_sheet_bytes = 0, blank_sheet_bytes = 0;
    series tvdispo, floor;
    std::vector<series> ways = std::vector<series>(tvdispo_ways.size());  // [0] is tvdispo
    series report_floor_inline, report_floor_shared;
    long long tvdispo_output_bytes = 0, floor_output_bytes = 0;
    series suggestion;  // tvdispo --suggest, at size x1 only
};

std::map<std::string, std::string> parse_summary(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("summary ", 0) != 0)
            continue;
        std::stringstream words(line.substr(8));
        for (std::string word; words >> word;) {
            auto equals = word.find('=');
            if (equals != std::string::npos)
                fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
    }
    return fields;
}

// A fresh working folder for a tvdispo run: the campaign's files, no outputs;
// with `report`, its config.json names the booking report (`report_name`).
void fresh_copy(const fs::path& campaign, const fs::path& folder, bool report = false,
                const std::string& report_name = "") {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(campaign)) {
        if (entry.path().filename() == "bench_expected.tsv")
            continue;
        fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
    }
    if (!report)
        return;
    std::string config = file_text(folder / "config.json");
    const std::string general = "\"general\": {";
    std::size_t at = config.find(general);
    if (at == std::string::npos)
        throw std::runtime_error("the generated config.json has no general section");
    config.insert(at + general.size(), "\n        \"file_report\": \"" + report_name + "\",");
    std::ofstream(folder / "config.json", std::ios::trunc) << config;
}

long long outputs_bytes(const fs::path& folder, const bench::expected_campaign& expected) {
    long long total = 0;
    for (const bench::expected_output& output : expected.outputs) {
        std::error_code error;
        auto size = fs::file_size(folder / output.output_name, error);
        if (!error)
            total += static_cast<long long>(size);
    }
    return total;
}

std::string size_label(double scale) {
    std::ostringstream text;
    text << "x" << scale;
    return text.str();
}

// Generates the campaign of one size; returns its folder.
fs::path generate(const options& chosen, size_result& result) {
    fs::path campaign = chosen.work / ("campaign-" + size_label(result.scale));
    fs::remove_all(campaign);
    fs::create_directories(chosen.work);
    std::ostringstream scale;
    scale << result.scale;
    std::vector<std::string> command = {chosen.generator, "--out", campaign.string(), "--scale",
                                        scale.str()};
    child_result made =
        run_child(command, chosen.work, chosen.work / ("generate-" + size_label(result.scale)),
                  chosen.timeout_seconds);
    if (made.exit_status != 0)
        throw std::runtime_error(failure_text("generate_campaign", made));
    std::string output = file_text(made.output_file);
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("summary ", 0) != 0)
            std::cout << line << "\n";
    result.summary = parse_summary(output);
    return campaign;
}

void measure_sizes(const fs::path& campaign, const bench::expected_campaign& expected,
                   size_result& result) {
    result.plan_sheet_bytes = bench::package_sheet_bytes((campaign / expected.plan_file).string());
    for (const bench::expected_output& output : expected.outputs)
        result.blank_sheet_bytes =
            std::max(result.blank_sheet_bytes,
                     bench::package_sheet_bytes((campaign / output.blank_file).string()));
}

// One run of tvdispo in a fresh copy (in runs/FOLDER_NAME), the way `way`
// says; false when it failed (then reported).
bool run_tvdispo(const options& chosen, const fs::path& campaign, const fs::path& runs,
                 const std::string& name, series& timings, bool timed,
                 const tvdispo_way& way = tvdispo_ways.front(),
                 const std::string& folder_name = "tvdispo") {
    fs::path folder = runs / folder_name;
    fresh_copy(campaign, folder, way.report, chosen.report);
    if (way.earlier_forms) {
        // The forms as the warm-up run with report wrote them (not timed).
        for (const fs::directory_entry& entry : fs::directory_iterator(runs / "tvdispo-report")) {
            if (entry.path().filename().string().rfind("Dispozicija", 0) == 0)
                fs::copy_file(entry.path(), folder / entry.path().filename());
        }
    }
    child_result result =
        run_child({chosen.tvdispo}, folder, runs / name, chosen.timeout_seconds, way.one_core);
    if (result.exit_status != 0) {
        timings.failure = failure_text("tvdispo (" + name + ")", result);
        return false;
    }
    if (timed) {
        timings.seconds.push_back(result.seconds);
        timings.peak_kib.push_back(result.peak_kib);
    }
    return true;
}

// One run of tvdispo --suggest in a fresh copy without config.json, naming
// the plan and the blanks; false when it failed (then reported). Exit status
// 3 (a key rests on a guess) is a sound end too.
bool run_suggest(const options& chosen, const fs::path& campaign, const fs::path& runs,
                 const bench::expected_campaign& expected, const std::string& name, series& timings,
                 bool timed) {
    fs::path folder = runs / "suggest";
    fresh_copy(campaign, folder);
    fs::remove(folder / "config.json");
    std::vector<std::string> command = {chosen.tvdispo, "--suggest", expected.plan_file};
    for (const bench::expected_output& output : expected.outputs) {
        if (std::find(command.begin(), command.end(), output.blank_file) == command.end())
            command.push_back(output.blank_file);
    }
    child_result result = run_child(command, folder, runs / name, chosen.timeout_seconds);
    if ((result.exit_status != 0 && result.exit_status != 3) ||
        !fs::is_regular_file(folder / "config.suggested.json")) {
        timings.failure = failure_text("tvdispo --suggest (" + name + ")", result);
        return false;
    }
    if (timed) {
        timings.seconds.push_back(result.seconds);
        timings.peak_kib.push_back(result.peak_kib);
    }
    return true;
}

bool run_floor(const options& chosen, const fs::path& campaign, const fs::path& runs,
               const std::string& name, series& timings, bool timed) {
    fs::path folder = runs / "floor";
    fs::remove_all(folder);
    child_result result = run_child({chosen.floor, campaign.string(), folder.string()}, runs,
                                    runs / name, chosen.timeout_seconds);
    if (result.exit_status != 0) {
        timings.failure = failure_text("floor (" + name + ")", result);
        return false;
    }
    if (timed) {
        timings.seconds.push_back(result.seconds);
        timings.peak_kib.push_back(result.peak_kib);
    }
    return true;
}

// Checks the outputs of a run in `folder` against the expected cells; on a
// fault, records the check's findings as the series' failure.
bool check(const options& chosen, const fs::path& campaign, const fs::path& folder,
           const fs::path& runs, const std::string& what, series& timings) {
    child_result result = run_child({chosen.check, campaign.string(), folder.string()}, runs,
                                    runs / ("check-" + what), chosen.timeout_seconds);
    std::cout << "   " << what << " outputs: " << file_text(result.output_file);
    if (result.exit_status == 0)
        return true;
    fs::path run_stem = runs / (what + "-warm-up");
    timings.failure =
        "   " + what +
        " FAILED: exit status 0, but its outputs are not what the run "
        "must write:\n" +
        tail_lines(result.error_file, 6) + tail_lines(result.output_file, 1) +
        "    its standard error (tail):\n" + tail_lines(run_stem.string() + ".stderr", 10) +
        "    its standard output (tail):\n" + tail_lines(run_stem.string() + ".stdout", 6);
    return false;
}

void print_series(const std::string& name, const series& timings) {
    if (timings.failure) {
        std::cout << *timings.failure;
        return;
    }
    auto [low, high] = std::minmax_element(timings.seconds.begin(), timings.seconds.end());
    std::printf(
        "   %-31s %zu runs: median %.3f s (min %.3f, max %.3f), peak memory median %.1f MiB\n",
        name.c_str(), timings.seconds.size(), median(timings.seconds), *low, *high,
        median_mib(timings.peak_kib));
}

bool sound(const series& timings) {
    return !timings.failure && !timings.seconds.empty();
}

// The report's floor: the faster of libxlsxwriter's two ways, by median.
double report_floor_seconds(const size_result& result) {
    return std::min(median(result.report_floor_inline.seconds),
                    median(result.report_floor_shared.seconds));
}

void print_report_figures(const size_result& result) {
    const series& without = result.ways[0];
    const series& with = result.ways[1];
    const series& one_core = result.ways[2];
    const series& with_one_core = result.ways[3];
    if (result.report_floor_inline.failure) {
        std::cout << *result.report_floor_inline.failure;
    } else if (sound(result.report_floor_inline)) {
        auto [low, high] = std::minmax_element(result.report_floor_inline.seconds.begin(),
                                               result.report_floor_inline.seconds.end());
        std::printf(
            "   report floor (libxlsxwriter alone, %zu runs): constant memory, inline strings "
            "median %.3f s (min %.3f, max %.3f); default mode, shared strings median %.3f s\n",
            result.report_floor_inline.seconds.size(), median(result.report_floor_inline.seconds),
            *low, *high, median(result.report_floor_shared.seconds));
    }
    if (sound(without) && sound(with)) {
        std::printf("   ratio with report / without: time %.2f (goal: at most 2)\n",
                    median(with.seconds) / median(without.seconds));
        if (sound(result.report_floor_inline)) {
            double cost = median(with.seconds) - median(without.seconds);
            std::printf(
                "   report's cost (with - without): %.3f s = %.2f times its floor %.3f s "
                "(goal: at most 1.2)\n",
                cost, cost / report_floor_seconds(result), report_floor_seconds(result));
        }
    }
    const series& earlier = result.ways[4];
    if (sound(with) && sound(earlier)) {
        double cost = median(earlier.seconds) - median(with.seconds);
        std::printf(
            "   comparison's cost (with earlier forms - with report): %.3f s = %.1f %% of the run "
            "with report (goal: at most 10 %%)\n",
            cost, 100 * cost / median(with.seconds));
    }
    if (sound(without) && sound(one_core))
        std::printf("   one core / all cores: without report %.2f",
                    median(one_core.seconds) / median(without.seconds));
    if (sound(with) && sound(with_one_core))
        std::printf(", with report %.2f", median(with_one_core.seconds) / median(with.seconds));
    if (sound(without) && sound(one_core))
        std::printf("\n");
}

void print_size(const size_result& result) {
    double inputs_mib = (result.plan_sheet_bytes + result.blank_sheet_bytes) / 1048576.0;
    std::printf(
        "   inflated sheet parts: plan %.2f MiB + largest blank %.2f MiB = %.2f MiB; "
        "memory goal: peak below %.2f MiB\n",
        result.plan_sheet_bytes / 1048576.0, result.blank_sheet_bytes / 1048576.0, inputs_mib,
        3 * inputs_mib);
    for (std::size_t way = 0; way < tvdispo_ways.size(); ++way)
        print_series(tvdispo_ways[way].name, result.ways[way]);
    print_series("floor", result.floor);
    const series& tvdispo = result.ways[0];
    if (!tvdispo.failure && !result.floor.failure) {
        double tvdispo_mib = median_mib(tvdispo.peak_kib);
        std::printf(
            "   ratio tvdispo/floor: time %.2f, peak memory %.2f; tvdispo peak is %.2f times "
            "the inflated sheet parts (goal: below 3)\n",
            median(tvdispo.seconds) / median(result.floor.seconds),
            tvdispo_mib / median_mib(result.floor.peak_kib), tvdispo_mib / inputs_mib);
        std::printf("   output archives: tvdispo %lld bytes, floor %lld bytes\n",
                    result.tvdispo_output_bytes, result.floor_output_bytes);
    }
    print_report_figures(result);
    if (result.suggestion.failure || sound(result.suggestion)) {
        print_series("tvdispo --suggest", result.suggestion);
        if (sound(result.suggestion) && sound(tvdispo))
            std::printf("   ratio --suggest / run: time %.2f (goal: at most 1)\n",
                        median(result.suggestion.seconds) / median(tvdispo.seconds));
    }
}

// One run of the report's floor on the report at `report`; its two times go
// to the two series (the process's own time is not the writer's).
bool run_report_floor(const options& chosen, const fs::path& report, const fs::path& runs,
                      const std::string& name, size_result& result, bool timed) {
    fs::path folder = runs / "report-floor";
    fs::remove_all(folder);
    child_result run = run_child({chosen.report_floor, report.string(), folder.string()}, runs,
                                 runs / name, chosen.timeout_seconds);
    std::map<std::string, std::string> fields =
        parse_summary("summary " + file_text(run.output_file));
    if (run.exit_status != 0 || !fields.contains("inline_seconds") ||
        !fields.contains("shared_seconds")) {
        result.report_floor_inline.failure = failure_text("report floor (" + name + ")", run);
        return false;
    }
    if (timed) {
        result.report_floor_inline.seconds.push_back(std::stod(fields["inline_seconds"]));
        result.report_floor_shared.seconds.push_back(std::stod(fields["shared_seconds"]));
    }
    return true;
}

size_result measure_size(const options& chosen, double scale) {
    size_result result;
    result.scale = scale;
    std::cout << "\n== size " << size_label(scale) << "\n";
    fs::path campaign = generate(chosen, result);
    bench::expected_campaign expected = bench::expected_read(campaign.string());
    measure_sizes(campaign, expected, result);
    fs::path runs = chosen.work / ("runs-" + size_label(scale));
    fs::create_directories(runs);
    // The warm-up runs' outputs are checked before anything is timed: a run
    // that did not do the job gets no figures. The report's floor writes the
    // report of the warm-up run with report.
    std::vector<bool> works(tvdispo_ways.size());
    for (std::size_t way = 0; way < tvdispo_ways.size(); ++way) {
        const tvdispo_way& chosen_way = tvdispo_ways[way];
        works[way] = run_tvdispo(chosen, campaign, runs, chosen_way.stem + "-warm-up",
                                 result.ways[way], false, chosen_way, chosen_way.stem) &&
                     (chosen_way.one_core || check(chosen, campaign, runs / chosen_way.stem, runs,
                                                   chosen_way.stem, result.ways[way]));
    }
    bool floor_works = run_floor(chosen, campaign, runs, "floor-warm-up", result.floor, false) &&
                       check(chosen, campaign, runs / "floor", runs, "floor", result.floor);
    fs::path report = runs / "tvdispo-report" / chosen.report;
    bool report_floor_works =
        works[1] && run_report_floor(chosen, report, runs, "report-floor-warm-up", result, false);
    // The draft of config.json from the plan and the blanks, beside the run.
    bool suggest_works = scale == 1.0 && run_suggest(chosen, campaign, runs, expected,
                                                     "suggest-warm-up", result.suggestion, false);
    if (works[0])
        result.tvdispo_output_bytes = outputs_bytes(runs / "tvdispo", expected);
    if (floor_works)
        result.floor_output_bytes = outputs_bytes(runs / "floor", expected);
    for (int run = 1; run <= chosen.runs; ++run) {
        std::string number = std::to_string(run);
        for (std::size_t way = 0; way < tvdispo_ways.size(); ++way) {
            if (works[way])
                works[way] =
                    run_tvdispo(chosen, campaign, runs, tvdispo_ways[way].stem + "-" + number,
                                result.ways[way], true, tvdispo_ways[way], "tvdispo-timed");
        }
        if (floor_works)
            floor_works = run_floor(chosen, campaign, runs, "floor-" + number, result.floor, true);
        if (suggest_works)
            suggest_works = run_suggest(chosen, campaign, runs, expected, "suggest-" + number,
                                        result.suggestion, true);
        if (report_floor_works)
            report_floor_works =
                run_report_floor(chosen, report, runs, "report-floor-" + number, result, true);
    }
    result.tvdispo = result.ways[0];
    print_size(result);
    return result;
}

// ---------------------------------------------------------------- growth

std::string summary_field(const size_result& result, const std::string& name) {
    auto found = result.summary.find(name);
    return found == result.summary.end() ? "?" : found->second;
}

void print_growth(const std::vector<size_result>& results) {
    std::cout << "\n== growth (median wall time and peak memory at each size)\n";
    std::printf("   %-6s %8s %10s %8s | %10s %9s | %10s %9s | %6s | %9s %9s\n", "size", "spots",
                "plan cells", "outputs", "tvdispo s", "MiB", "floor s", "MiB", "ratio", "report s",
                "MiB");
    for (const size_result& result : results) {
        bool both = !result.tvdispo.failure && !result.floor.failure;
        std::printf("   %-6s %8s %10s %8s | ", size_label(result.scale).c_str(),
                    summary_field(result, "spots").c_str(),
                    summary_field(result, "plan_cells").c_str(),
                    summary_field(result, "outputs").c_str());
        if (result.tvdispo.failure)
            std::printf("%10s %9s | ", "failed", "-");
        else
            std::printf("%10.3f %9.1f | ", median(result.tvdispo.seconds),
                        median_mib(result.tvdispo.peak_kib));
        if (result.floor.failure)
            std::printf("%10s %9s | ", "failed", "-");
        else
            std::printf("%10.3f %9.1f | ", median(result.floor.seconds),
                        median_mib(result.floor.peak_kib));
        if (both)
            std::printf("%6.2f | ", median(result.tvdispo.seconds) / median(result.floor.seconds));
        else
            std::printf("%6s | ", "-");
        if (sound(result.ways[1]))
            std::printf("%9.3f %9.1f\n", median(result.ways[1].seconds),
                        median_mib(result.ways[1].peak_kib));
        else
            std::printf("%9s %9s\n", "failed", "-");
    }
    const size_result* base = nullptr;
    for (const size_result& result : results)
        if (result.scale == 1.0)
            base = &result;
    if (base == nullptr || base->tvdispo.failure)
        return;
    for (const size_result& result : results) {
        if (&result == base || result.tvdispo.failure)
            continue;
        std::printf(
            "   tvdispo time %s / x1: %.2f (size factor %.2f: linear growth gives the same "
            "number)\n",
            size_label(result.scale).c_str(),
            median(result.tvdispo.seconds) / median(base->tvdispo.seconds), result.scale);
        if (sound(result.ways[1]) && sound(base->ways[1]))
            std::printf("   tvdispo with report time %s / x1: %.2f\n",
                        size_label(result.scale).c_str(),
                        median(result.ways[1].seconds) / median(base->ways[1].seconds));
    }
}

// ---------------------------------------------------------------- legacy blanks

// The legacy campaign: 8 stations (600 plan rows, about 5,000 spots) in
// profiles of `stations_per_profile` stations each.
const int legacy_stations = 8;
const std::vector<std::string> legacy_campaign_flags = {
    "--stations", "8", "--plan-rows", "600", "--spots", "5000", "--blank-format", "xls"};

struct legacy_result {
    int profiles;
    fs::path campaign;
    series tvdispo;
};

// The soffice program on PATH, empty when there is none.
std::string soffice_on_path() {
    const char* path = getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        fs::path candidate = fs::path(folder) / "soffice";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return "";
}

// Generates the campaign with `profiles` profiles, then makes its .xls
// blanks from the generated .xlsx ones by one LibreOffice call.
fs::path generate_legacy(const options& chosen, const std::string& soffice, int profiles) {
    std::string label = "legacy-" + std::to_string(profiles);
    fs::path campaign = chosen.work / ("campaign-" + label);
    fs::remove_all(campaign);
    fs::create_directories(chosen.work);
    std::vector<std::string> command = {chosen.generator, "--out", campaign.string(),
                                        "--stations-per-profile",
                                        std::to_string(legacy_stations / profiles)};
    command.insert(command.end(), legacy_campaign_flags.begin(), legacy_campaign_flags.end());
    child_result made = run_child(command, chosen.work, chosen.work / ("generate-" + label),
                                  chosen.timeout_seconds);
    if (made.exit_status != 0)
        throw std::runtime_error(failure_text("generate_campaign", made));
    std::vector<std::string> convert = {
        soffice,
        "--headless",
        "--norestore",
        "-env:UserInstallation=file://" + (chosen.work / ("soffice-profile-" + label)).string(),
        "--convert-to",
        "xls",
        "--outdir",
        (campaign / "blanks").string()};
    std::vector<fs::path> blanks;
    for (const fs::directory_entry& entry : fs::directory_iterator(campaign / "blanks"))
        blanks.push_back(entry.path());
    std::sort(blanks.begin(), blanks.end());
    for (const fs::path& blank : blanks)
        convert.push_back(blank.string());
    child_result converted =
        run_child(convert, chosen.work, chosen.work / ("soffice-" + label), chosen.timeout_seconds);
    for (fs::path blank : blanks) {
        if (!fs::exists(blank.replace_extension(".xls")))
            throw std::runtime_error(failure_text("soffice (making the .xls blanks)", converted));
    }
    return campaign;
}

// Whether a legacy run wrote every form (".xls") and converted blank (".xlsx").
bool legacy_outputs_made(const fs::path& folder, const bench::expected_campaign& expected) {
    for (const bench::expected_output& output : expected.outputs) {
        fs::path form = folder / output.output_name;
        if (!fs::exists(form) || !fs::exists(form.replace_extension(".xls")))
            return false;
    }
    return true;
}

// The legacy scenario; false when tvdispo failed in it.
bool measure_legacy(const options& chosen) {
    std::cout << "\n== legacy .xls blanks: one campaign of " << legacy_stations
              << " stations (600 plan rows, about 5000 spots), its stations in 1, 4 and 8 "
                 "disposition profiles\n";
    std::string soffice = soffice_on_path();
    if (soffice.empty()) {
        std::cout << "   skipped: LibreOffice (soffice) is not on PATH\n";
        return true;
    }
    std::vector<legacy_result> results;
    for (int profiles : {1, 4, 8})
        results.push_back({profiles, generate_legacy(chosen, soffice, profiles), {}});
    fs::path runs = chosen.work / "runs-legacy";
    fs::create_directories(runs);
    // Warm-up runs, their outputs looked at; then the timed runs in turn.
    for (legacy_result& result : results) {
        std::string name = "legacy-" + std::to_string(result.profiles);
        if (run_tvdispo(chosen, result.campaign, runs, name + "-warm-up", result.tvdispo, false) &&
            !legacy_outputs_made(runs / "tvdispo", bench::expected_read(result.campaign.string())))
            result.tvdispo.failure = "   tvdispo (" + name + ") FAILED: exit status 0, but " +
                                     "not every form and converted blank was written\n";
    }
    for (int run = 1; run <= chosen.runs; ++run) {
        for (legacy_result& result : results) {
            if (!result.tvdispo.failure)
                run_tvdispo(chosen, result.campaign, runs,
                            "legacy-" + std::to_string(result.profiles) + "-" + std::to_string(run),
                            result.tvdispo, true);
        }
    }
    for (const legacy_result& result : results)
        print_series(
            std::to_string(result.profiles) + (result.profiles == 1 ? " blank" : " blanks"),
            result.tvdispo);
    if (!results.front().tvdispo.failure && !results.back().tvdispo.failure)
        std::printf(
            "   ratio 8 legacy blanks / 1: time %.2f (goal: at most 1.5)\n",
            median(results.back().tvdispo.seconds) / median(results.front().tvdispo.seconds));
    return std::none_of(results.begin(), results.end(),
                        [](const legacy_result& result) { return result.tvdispo.failure; });
}

int run(int argc, char** argv) {
    options chosen = parse_options(argc, argv);
    sigset_t child_signal;
    sigemptyset(&child_signal);
    sigaddset(&child_signal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child_signal, nullptr);
    std::cout << "tvdispo: " << chosen.tvdispo << "\nfloor:   " << chosen.floor << "\n"
              << chosen.runs << " timed runs of each, in turn, after one warm-up run of each\n";
    std::vector<size_result> results;
    for (double scale : chosen.scales)
        results.push_back(measure_size(chosen, scale));
    print_growth(results);
    bool complete = !chosen.legacy || measure_legacy(chosen);
    for (const size_result& result : results) {
        complete = complete && !result.floor.failure && !result.report_floor_inline.failure;
        for (const series& way : result.ways)
            complete = complete && !way.failure;
    }
    if (!complete)
        std::cout << "\nrun_bench: tvdispo did not complete the job everywhere (see above)\n";
    return complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "run_bench: " << error.what() << "\n";
        return 2;
    }
}
