#pragma once
// ShopBot: one visit to the gun shop, as a player makes it, one tap at a time: page through every
// rifle once, reading what the screen shows (name, damage and range figures, the action button's
// caption: a price, or the owned rifle's select / selected sentence) and the coins; then page to
// the best rifle it owns or can pay for (the highest damage figure, then range), buy it through
// the confirmation popup, select it, and go back.

#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace hunt {

class gunshop;

namespace autoplay {

class BotHands;

/// One rifle as the shop showed it.
struct ShopRifle {
    std::string name;
    int damage = 0;
    int range = 0;
    /// The price shown; 0 once owned.
    long long price = 0;
    bool owned = false;
    bool carried = false;
};

/// The figures by which one rifle is better than another: damage first, then range.
bool better(const ShopRifle& a, const ShopRifle& b);

class ShopBot {
public:
    explicit ShopBot(gunshop& shop);

    /// One action of the visit; returns true once the bot has tapped the way out.
    bool step(BotHands& hands);

    /// The catalogue as read, in shop order (complete once the first pass is done).
    const std::vector<ShopRifle>& rifles() const { return m_rifles; }
    /// Coins as the shop shows them now.
    long long coins() const;
    /// Rifles bought on this visit (catalogue indices), and what they cost.
    const std::vector<int>& bought() const { return m_bought; }
    long long spent() const { return m_spent; }
    /// The index of the rifle carried when the visit ended.
    int carried() const { return m_carried; }

private:
    enum class Phase { survey, go, buy, confirm, select, leave, gone };
    ShopRifle read() const;
    std::optional<int> choice() const;

    Ref<gunshop> m_shop;
    Phase m_phase = Phase::survey;
    /// The rifle on show, as counted by the taps on "next".
    int m_index = 0;
    std::vector<ShopRifle> m_rifles;
    int m_target = -1;
    int m_carried = -1;
    std::vector<int> m_bought;
    long long m_spent = 0;
    long long m_coinsBefore = 0;
};

}  // namespace autoplay
}  // namespace hunt
