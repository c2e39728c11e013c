#pragma once
// Coins: sums of the saved "gold" that stay inside its 32 bits. A reward or a bonus near the limit
// leaves the player at the limit rather than wrap a fortune into a debt.

#include <cstdint>

namespace hunt {

/// `gold` + `amount`, held at the limits of a 32-bit integer.
std::int32_t addCoins(std::int32_t gold, std::int64_t amount);

/// `value` held at the limits of a 32-bit integer.
std::int32_t clampToInt32(std::int64_t value);

}  // namespace hunt
