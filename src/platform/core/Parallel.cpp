#include "platform/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace hunt {

void parallelFor(size_t count, size_t leastEach, const std::function<void(size_t)>& item) {
    const size_t hardware = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const size_t threads = std::clamp(count / std::max<size_t>(leastEach, 1), size_t(1), hardware);
    // Runs of items, a few per thread: small items do not queue at one counter, and a thread done
    // early takes another run.
    const size_t run = std::max<size_t>(1, count / (threads * 8));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t first = next.fetch_add(run); first < count; first = next.fetch_add(run))
            for (size_t i = first, end = std::min(count, first + run); i < end; ++i) item(i);
    };
    std::vector<std::thread> workers;
    for (size_t i = 1; i < threads; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads there are share the items
        }
    }
    work();
    for (std::thread& t : workers) t.join();
}

}  // namespace hunt
