#pragma once
// HuntOutcome: what an animal tells the hunt it belongs to, and all it needs of the hunt
// controller (gameHandler, on the object tagged "Player"). A death asks for the completion check;
// an escape or a kill by another animal fails the hunt.

#include <string>

namespace hunt {

class HuntOutcome {
public:
    /// Completes the hunt when no target has health left.
    virtual void checkcomp() = 0;
    /// Fails the hunt with `reason` shown as the cause; only the first failure counts.
    virtual void GameOver(std::string reason) = 0;
    /// Another animal killed one of the hunt's animals: the hunt fails with `reason`, and no death
    /// can complete it any more (the kill may have been of its last target).
    virtual void killedbyanimal(std::string reason) = 0;

protected:
    ~HuntOutcome() = default;
};

}  // namespace hunt
