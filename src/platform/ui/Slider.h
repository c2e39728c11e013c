#pragma once
// Slider: a value in [minValue, maxValue], whole numbers only when `wholeNumbers` is set. Setting
// the value clamps it to the range, rounds it when whole numbers are set, and notifies the
// listeners (bound calls, which take the new value when "dynamic", then C++ listeners) only when
// the stored value changed. A press on the slider, and a drag of it, set the value from the
// pointer's place along the slide area: the handle's parent rectangle, else the fill's parent's,
// else the slider's own. A press on the handle keeps the handle's offset from the pointer. The fill
// and handle rectangles follow the value through their anchors.

#include "platform/core/BoundCall.h"
#include "platform/core/Ref.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEnums.h"

#include <vector>

namespace hunt {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<const char*, 4> kNames = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                          "TopToBottom"};
};
template <>
struct FieldCodec<SliderDirection> : NamedEnumCodec<SliderDirection> {};

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Stretched from the start of its parent to the value.
    Ref<RectTransform> fillRect;
    /// Moved to the value along its parent.
    Ref<RectTransform> handleRect;
    std::vector<BoundCall> onValueChanged;

    /// The stored value, clamped to the range (and rounded with whole numbers).
    float value() const { return fit(m_value); }
    /// Clamps, rounds with whole numbers, stores and notifies; true when the stored value changed.
    bool setValue(float value);
    /// Stores the clamped (and rounded) value without telling anyone.
    void setValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 when the range is empty.
    float normalizedValue() const;
    bool setNormalizedValue(float fraction);

    Listeners<float>& valueListeners() { return m_listeners; }

    void awake() override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

    /// Places the fill and the handle for the current value.
    void updateVisuals();

private:
    float fit(float value) const;
    int axis() const;
    bool reversed() const;
    /// The slide area on the screen.
    Rect slideArea() const;
    void setFromPointer(Vec2 screenPoint);

    float m_value = 0.0f;
    /// Pointer minus handle centre at the press, pixels.
    Vec2 m_grabOffset{0.0f};
    Listeners<float> m_listeners;
};

}  // namespace hunt
