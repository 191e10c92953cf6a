#pragma once
// The table of show and hide styles of widget nodes: for each (set, index)
// a pair of animation records, one for showing and one for hiding. A record
// is a plain tween the widget node plays itself (fade, slide by an offset,
// zoom from a start scale) or a callback that computes each frame. Every GUI
// manager owns one, filled with the built-in styles at set-up.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace tvn::gui {

class IGuiNode;
struct CucstomAnimationCallbackParam;

struct CustomAnimationRecord {
    static constexpr std::int32_t kTypeNone = 0;
    static constexpr std::int32_t kTypeSlide = 1;
    static constexpr std::int32_t kTypeCallback = 2;

    std::int32_t type = kTypeNone;
    float duration = 0.0f;
    // The widget node's easing number (1 is the sine ease-out).
    std::int32_t easing = 0;
    // A slide starts this far from the node's place.
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    // The node's alpha follows the progress.
    bool fade = false;
    // Above 0, the node's scale runs from it to 1 with the progress.
    float startScale = 0.0f;
    // Called every frame of a callback record; above 0 ends the run.
    std::function<std::int32_t(CucstomAnimationCallbackParam&)> callback;
};

struct CustomAnimationPair {
    CustomAnimationRecord show;
    CustomAnimationRecord hide;
};

// A widget node's running style. All zero when made.
struct WidgetStyleState {
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kShowing = 1;
    static constexpr std::int32_t kShown = 2;
    static constexpr std::int32_t kHiding = 3;
    static constexpr std::int32_t kHidden = 4;

    const CustomAnimationRecord* record = nullptr;
    float duration = 0.0f;
    // Seconds of the manager's total time.
    float startTime = 0.0f;
    // Eased, 0 fully hidden to 1 fully shown; a callback may keep its own
    // value here instead.
    float progress = 0.0f;
    // Free for a callback.
    std::array<float, 4> scratch{};
    std::int32_t phase = kIdle;
    // 1 showing, -1 hiding, 0 not running.
    std::int32_t direction = 0;
    // Cleared whenever a style starts; a callback's step or phase.
    std::int32_t step = 0;
    // A callback's second counter; never cleared by a start.
    std::int32_t count = 0;
};

// What a callback record is handed each frame. The offset and scale are
// written back to the node after the call.
struct CucstomAnimationCallbackParam {
    WidgetStyleState& state;
    IGuiNode* node = nullptr;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Seconds since the run started.
    float elapsed = 0.0f;
};

class CustomAnimation {
public:
    // The style "None": its one entry is instant and its misses are silent.
    static constexpr std::int32_t kNoneSet = 100000;

    CustomAnimation() = default;
    ~CustomAnimation();
    CustomAnimation(const CustomAnimation&) = delete;
    CustomAnimation& operator=(const CustomAnimation&) = delete;

    // Copies of both records under (set, index), replacing what was there;
    // a pair found before stays valid and holds the new records.
    void setEntry(std::int32_t set, std::int32_t index, const CustomAnimationRecord& show,
                  const CustomAnimationRecord& hide);
    // Null when nothing is stored, logging "[tvngui] アニメーションセットNG
    // %d:%d" unless the set is kNoneSet. Valid until the table is cleared.
    const CustomAnimationPair* find(std::int32_t set, std::int32_t index) const;
    // The built-in styles: set 100000, then sets 1, 0 and 2, indices 0 to 6.
    void registerDefaults();
    void clear();
    bool isEmpty() const { return sets_.empty(); }

    // The built-in callbacks. A node slides in from outside the screen
    // (direction 1 left, 2 right, 3 top, 4 bottom) and settles with a damped
    // bounce; 1 when done.
    std::int32_t slideInBounce(std::int32_t direction, CucstomAnimationCallbackParam& param) const;
    // The components tagged "line1" to "line8" shown stage by stage, each
    // stage after the previous one's mask animation; 1 when all stages ran.
    std::int32_t revealLines(CucstomAnimationCallbackParam& param) const;

private:
    std::map<std::int32_t, std::map<std::int32_t, std::unique_ptr<CustomAnimationPair>>> sets_;
};

} // namespace tvn::gui
