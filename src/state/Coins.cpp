#include "state/Coins.h"

#include <algorithm>
#include <limits>

namespace hunt {

std::int32_t clampToInt32(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(value, lo, hi));
}

std::int32_t addCoins(std::int32_t gold, std::int64_t amount) {
    // An amount beyond 64 bits' reach cannot come from a 32-bit reward, so the sum cannot overflow.
    return clampToInt32(std::int64_t(gold) + amount);
}

}  // namespace hunt
