#pragma once
// Work done on a thread of its own, beside the run, when the system gives
// one; else on demand, on the thread that asks for its result. The result
// (or the exception the work threw) is the same either way, so a run that
// cannot have another thread (a limit on threads or address space) is
// slower, never different.

#include <future>
#include <system_error>
#include <type_traits>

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

}  // namespace tvdispo
