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
//     run_bench --tvdispo BIN --generator BIN --floor BIN --check BIN --work DIR
//               [--runs N] [--scales 1,0.5,2] [--timeout SECONDS] [--report NAME]
//
// --report NAME has the generator set general.file_report, so every run also
// writes the booking report.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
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
    std::string tvdispo, generator, floor, check;
    fs::path work;
    int runs = 5;
    std::vector<double> scales = {1.0, 0.5, 2.0};
    int timeout_seconds = 900;
    std::string report;  // handed to the generator: the runs write a booking report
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
        else if (name == "--work")
            parsed.work = fs::absolute(value);
        else if (name == "--runs")
            parsed.runs = std::max(1, std::stoi(value));
        else if (name == "--scales")
            parsed.scales = parse_scales(value);
        else if (name == "--timeout")
            parsed.timeout_seconds = std::stoi(value);
        else if (name == "--report")
            parsed.report = value;
        else
            throw std::runtime_error("unknown flag " + name);
    }
    if (argc % 2 == 0)
        throw std::runtime_error("every flag needs a value");
    if (parsed.tvdispo.empty() || parsed.generator.empty() || parsed.floor.empty() ||
        parsed.check.empty() || parsed.work.empty())
        throw std::runtime_error(
            "--tvdispo, --generator, --floor, --check and --work are required");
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
                             const fs::path& output_file, const fs::path& error_file) {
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
                       const fs::path& log_stem, int timeout_seconds) {
    child_result result;
    result.output_file = log_stem.string() + ".stdout";
    result.error_file = log_stem.string() + ".stderr";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    if (pid == 0)
        exec_child(command, folder, result.output_file, result.error_file);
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

struct size_result {
    double scale;
    std::map<std::string, std::string> summary;  // the generator's summary line
    long long plan_sheet_bytes = 0, blank_sheet_bytes = 0;
    series tvdispo, floor;
    long long tvdispo_output_bytes = 0, floor_output_bytes = 0;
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

// A fresh working folder for a tvdispo run: the campaign's files, no outputs.
void fresh_copy(const fs::path& campaign, const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(campaign)) {
        if (entry.path().filename() == "bench_expected.tsv")
            continue;
        fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
    }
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
    if (!chosen.report.empty())
        command.insert(command.end(), {"--report", chosen.report});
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

// One run of tvdispo in a fresh copy; false when it failed (then reported).
bool run_tvdispo(const options& chosen, const fs::path& campaign, const fs::path& runs,
                 const std::string& name, series& timings, bool timed) {
    fs::path folder = runs / "tvdispo";
    fresh_copy(campaign, folder);
    child_result result = run_child({chosen.tvdispo}, folder, runs / name, chosen.timeout_seconds);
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
        "   %-8s %zu runs: median %.3f s (min %.3f, max %.3f), peak memory median %.1f MiB\n",
        name.c_str(), timings.seconds.size(), median(timings.seconds), *low, *high,
        median_mib(timings.peak_kib));
}

void print_size(const size_result& result) {
    double inputs_mib = (result.plan_sheet_bytes + result.blank_sheet_bytes) / 1048576.0;
    std::printf(
        "   inflated sheet parts: plan %.2f MiB + largest blank %.2f MiB = %.2f MiB; "
        "memory goal: peak below %.2f MiB\n",
        result.plan_sheet_bytes / 1048576.0, result.blank_sheet_bytes / 1048576.0, inputs_mib,
        3 * inputs_mib);
    print_series("tvdispo", result.tvdispo);
    print_series("floor", result.floor);
    if (!result.tvdispo.failure && !result.floor.failure) {
        double tvdispo_mib = median_mib(result.tvdispo.peak_kib);
        std::printf(
            "   ratio tvdispo/floor: time %.2f, peak memory %.2f; tvdispo peak is %.2f times "
            "the inflated sheet parts (goal: below 3)\n",
            median(result.tvdispo.seconds) / median(result.floor.seconds),
            tvdispo_mib / median_mib(result.floor.peak_kib), tvdispo_mib / inputs_mib);
        std::printf("   output archives: tvdispo %lld bytes, floor %lld bytes\n",
                    result.tvdispo_output_bytes, result.floor_output_bytes);
    }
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
    // that did not do the job gets no figures.
    bool tvdispo_works =
        run_tvdispo(chosen, campaign, runs, "tvdispo-warm-up", result.tvdispo, false) &&
        check(chosen, campaign, runs / "tvdispo", runs, "tvdispo", result.tvdispo);
    bool floor_works = run_floor(chosen, campaign, runs, "floor-warm-up", result.floor, false) &&
                       check(chosen, campaign, runs / "floor", runs, "floor", result.floor);
    if (tvdispo_works)
        result.tvdispo_output_bytes = outputs_bytes(runs / "tvdispo", expected);
    if (floor_works)
        result.floor_output_bytes = outputs_bytes(runs / "floor", expected);
    for (int run = 1; run <= chosen.runs; ++run) {
        std::string number = std::to_string(run);
        if (tvdispo_works)
            tvdispo_works =
                run_tvdispo(chosen, campaign, runs, "tvdispo-" + number, result.tvdispo, true);
        if (floor_works)
            floor_works = run_floor(chosen, campaign, runs, "floor-" + number, result.floor, true);
    }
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
    std::printf("   %-6s %8s %10s %8s | %10s %9s | %10s %9s | %6s\n", "size", "spots", "plan cells",
                "outputs", "tvdispo s", "MiB", "floor s", "MiB", "ratio");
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
            std::printf("%6.2f\n", median(result.tvdispo.seconds) / median(result.floor.seconds));
        else
            std::printf("%6s\n", "-");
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
    }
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
    bool sound = true;
    for (const size_result& result : results)
        sound = sound && !result.tvdispo.failure && !result.floor.failure;
    if (!sound)
        std::cout << "\nrun_bench: tvdispo did not complete the job at every size (see above)\n";
    return sound ? 0 : 1;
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
