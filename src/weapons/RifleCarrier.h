#pragma once
// RifleCarrier: what a rifle asks of the character that carries it. The player's movement
// controller takes the scope view's aim and the recoil kick; the rifle finds it on the object
// tagged "Player" as the first component that is one.

namespace hunt {

class RifleCarrier {
public:
    virtual ~RifleCarrier() = default;
    /// The scope view has begun (true) or ended (false): the look slows down and sways.
    virtual void aim(bool aiming) = 0;
    /// Kicks the view by `recx` degrees of pitch (positive: down) and `recy` of yaw (positive:
    /// right).
    virtual void gunrecoil(float recx, float recy) = 0;
};

}  // namespace hunt
