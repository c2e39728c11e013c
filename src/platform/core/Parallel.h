#pragma once
// parallelFor: work whose items depend on nothing but their index, shared out among a few threads
// (this one among them), so that the results are the same however the items fall.

#include <cstddef>
#include <functional>

namespace hunt {

/// Runs `item(i)` once for every i below `count`, on up to eight threads, each taking at least
/// `leastEach` items (fewer items stay on this thread). `item` must not throw.
void parallelFor(size_t count, size_t leastEach, const std::function<void(size_t)>& item);

}  // namespace hunt
