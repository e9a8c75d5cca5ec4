#include "platform/background_work.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tvdispo {
namespace {

// Every index is worked once, by a worker numbered below the limit; what a
// worker number owns is touched by one thread at a time (ThreadSanitizer
// would tell otherwise).
TEST(BackgroundShare, WorksEveryIndexOnceAmongTheWorkers) {
    for (std::size_t workers : {1u, 3u, 64u}) {
        std::vector<int> worked(500, 0);
        std::vector<long> sum_by_worker(workers, 0);
        auto work = [&](std::size_t worker, std::size_t index) {
            ASSERT_LT(worker, workers);
            ++worked[index];
            sum_by_worker[worker] += static_cast<long>(index);
        };
        background_share(worked.size(), workers, work);
        EXPECT_EQ(worked, std::vector<int>(500, 1));
        long sum = 0;
        for (long each : sum_by_worker)
            sum += each;
        EXPECT_EQ(sum, 499L * 500 / 2);
    }
    auto never = [](std::size_t, std::size_t) { FAIL() << "no index to work"; };
    background_share(0, 4, never);
}

// What the lowest index threw is thrown, after every index was worked.
TEST(BackgroundShare, ThrowsWhatTheLowestFailingIndexThrew) {
    std::vector<int> worked(200, 0);
    auto work = [&](std::size_t, std::size_t index) {
        ++worked[index];
        if (index == 7 || index == 150 || index == 190)
            throw std::runtime_error("index " + std::to_string(index));
    };
    try {
        background_share(worked.size(), 4, work);
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& thrown) {
        EXPECT_STREQ(thrown.what(), "index 7");
    }
    EXPECT_EQ(worked, std::vector<int>(200, 1));
}

}  // namespace
}  // namespace tvdispo
