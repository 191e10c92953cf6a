#pragma once
// The flowchart's nearest visible scene: the one whose button centre lies
// inside a view rectangle (edges included) closest to a target point. The
// key of a candidate is the integer squared distance shifted left by 10,
// OR a running count of the entries met, so at equal distance the entry met
// first wins.
#include <cstdint>
#include <limits>

namespace tvn::gui {
class GuiNode;
}

namespace mirel::app::menu::flownearest {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

class NearestEntry {
public:
    // `current`, when given, is never picked (the focus that left the view);
    // with `whollyInside` a candidate's whole rectangle must lie in the view.
    NearestEntry(const Rect& view, float targetX, float targetY, const void* current = nullptr,
                 bool whollyInside = false)
        : view_(view), targetX_(targetX), targetY_(targetY), current_(current), whollyInside_(whollyInside)
    {
    }

    // One entry of the walk: its identity and its button (null counts too).
    void step(const void* entry, const tvn::gui::GuiNode* node);

    const void* best() const { return best_; }
    std::uint64_t bestKey() const { return bestKey_; }

private:
    Rect view_;
    float targetX_;
    float targetY_;
    const void* current_;
    bool whollyInside_;
    std::uint64_t count_ = 0;
    std::uint64_t bestKey_ = std::numeric_limits<std::uint64_t>::max();
    const void* best_ = nullptr;
};

} // namespace mirel::app::menu::flownearest
