#pragma once
// The UI's enumerations and their field codecs: content may write an enum field by name
// ("MiddleCenter") or by number (4); dumps write the name.

#include "platform/core/FieldCodec.h"

#include <array>
#include <string>

namespace hunt {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0 left, 1 centre, 2 right.
inline int horizontalPart(TextAnchor a) { return int(a) % 3; }
/// 0 upper, 1 middle, 2 lower.
inline int verticalPart(TextAnchor a) { return int(a) / 3; }

/// How an image shows a fill amount below 1.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <class E>
struct EnumNames;

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> kNames = {"Horizontal", "Vertical", "Radial360"};
};

/// Reads an enum written as a name from EnumNames<E> or as its number.
template <class E>
struct NamedEnumCodec : PlainCopy<E> {
    static void read(E& f, const Json& v, LoadContext&) {
        const auto& names = EnumNames<E>::kNames;
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i < 0 || i >= int64_t(names.size())) throw FieldError("no such value: " + v.dump());
            f = E(i);
            return;
        }
        if (v.is_string()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (v.get<std::string>() == names[i]) {
                    f = E(i);
                    return;
                }
        }
        std::string known;
        for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
        throw FieldError("expected one of " + known + ", got " + v.dump());
    }
    static Json write(const E& f) {
        const auto& names = EnumNames<E>::kNames;
        const size_t i = size_t(f);
        return i < names.size() ? Json(names[i]) : Json(int64_t(i));
    }
};

template <>
struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};
template <>
struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod> {};

}  // namespace hunt
