#pragma once
// Work done on a thread of its own, beside the run, when the system gives
// one; else on demand, on the thread that asks for its result. The result
// (or the exception the work threw) is the same either way, so a run that
// cannot have another thread (a limit on threads or address space) is
// slower, never different.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core_count.h"

namespace tvdispo {

// Starts `work` (a callable taking nothing) on a new thread, or defers it to
// the first get() of the future when no thread can be started.
template <typename Work>
std::future<std::invoke_result_t<Work&>> background_start(Work work) {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, work);
    }
}

// Calls `work(worker, index)` once for each index from 0 to count - 1, the
// indices taken in rising order by up to `workers` threads (the calling
// thread among them, as worker 0; no more threads than the cores the
// process may use, so that under `taskset -c 0` the calling thread does it
// all). A worker's calls run one at a time on one thread, so what a worker
// number owns needs no lock. Returns when every call has returned; then, if
// any threw, throws what the one of the lowest index threw, as a loop would.
template <typename Work>
void background_share(std::size_t count, std::size_t workers, Work& work) {
    std::size_t cores = core_count_usable();
    workers = std::max<std::size_t>(1, std::min({workers, count, cores}));
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> faults(count);
    auto drain = [&](std::size_t worker) {
        for (std::size_t index = next++; index < count; index = next++) {
            try {
                work(worker, index);
            } catch (...) {
                faults[index] = std::current_exception();
            }
        }
    };
    std::vector<std::future<void>> helpers;
    try {
        helpers.reserve(workers - 1);
        for (std::size_t worker = 1; worker < workers; ++worker)
            helpers.push_back(background_start([&drain, worker] { drain(worker); }));
    } catch (...) {
        // Too little memory for another helper: those started, and this
        // thread, share the work.
    }
    drain(0);
    for (std::future<void>& helper : helpers)
        helper.get();
    for (const std::exception_ptr& fault : faults) {
        if (fault)
            std::rethrow_exception(fault);
    }
}

}  // namespace tvdispo
