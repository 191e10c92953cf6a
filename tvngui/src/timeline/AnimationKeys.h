#pragma once
// The keys of the alpha, chip-index and colour tracks. Each applies the value
// of its span to a node; alpha and colour ease towards the next key, the chip
// index steps.
#include <array>
#include <cstdint>

#include "AnimationKey.h"

namespace tvn::gui {

class GuiNode;

struct AlphaKey : AnimationKey {
    struct Template : KeyTemplate {
        float alpha = 0.0f;
    };

    float alpha = 0.0f;

    // Values are read from the siblings after `Frame`; a missing one keeps its value.
    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const AlphaKey& source, AnimationTrack* owner);
    void initFrom(const Template& source, AnimationTrack* owner);
    void apply(GuiNode* node, float time) const;
};

struct ChipIndexKey : AnimationKey {
    struct Template : KeyTemplate {
        std::int32_t chipIndex = 0;
    };

    std::int32_t chipIndex = 0;

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const ChipIndexKey& source, AnimationTrack* owner);
    void initFrom(const Template& source, AnimationTrack* owner);
    // The index is not interpolated, so the time does not matter.
    void apply(GuiNode* node, float time) const;
};

struct ColorKey : AnimationKey {
    // r, g, b of each colour; the w components keep their first values.
    struct Template : KeyTemplate {
        std::array<float, 3> addColor{0.0f, 0.0f, 0.0f};
        std::array<float, 3> mulColor{1.0f, 1.0f, 1.0f};
    };

    // r, g, b, w; the w components are read as 1 and never applied.
    std::array<float, 4> addColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> mulColor{1.0f, 1.0f, 1.0f, 1.0f};

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const ColorKey& source, AnimationTrack* owner);
    void initFrom(const Template& source, AnimationTrack* owner);
    // The multiply colour is left alone while the node suppresses it.
    void apply(GuiNode* node, float time) const;
};

} // namespace tvn::gui
