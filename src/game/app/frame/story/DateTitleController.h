#pragma once
// The title card of a story day (or an interlude) that the story play
// controller shows over the story.
//
// Stand-in: the story frame's card (its pictures, animation and menu) plugs
// in here. Until then a card is a record of what was asked for, and its
// state and sub-state move only when the owner (a test, a tool) moves them.
#include <cstdint>
#include <string>

namespace mirel::app::menu {
class MenuStory;
}

namespace mirel::app::frame::story {

class DateTitleController {
public:
    // Kinds of card.
    static constexpr std::int32_t kDateTitle = 0;
    static constexpr std::int32_t kInterlude = 1;
    // States: 1 and 2 while a card shows; within 2, sub-state 1 once it is
    // fully shown.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kOpening = 1;
    static constexpr std::int32_t kShown = 2;
    static constexpr std::int32_t kFullyShown = 1;

    // Starts a card (state 1) with the route index (-1 for none) and its
    // text. While one shows, logs "cannot show <text>" at error level and
    // returns false.
    bool show(std::int32_t kind, std::int32_t route, const std::string& text);
    // Asks the showing card to end; a controller without its story menu
    // fails the debug assertion "menustoryPtr_" and still records the ask.
    void requestFinish();
    // The play controller's early end and hold of a waiting or showing
    // card; true when asked. Without the story menu the debug assertion
    // "menustoryPtr_" fails.
    bool requestSkip();
    bool requestHold();
    void setHold(bool on) { hold_ = on; }
    bool hold() const { return hold_; }
    // The stand-in card moves only when its owner moves it.
    void update(float) {}
    // The time factor; a change within float precision is ignored.
    void setSpeed(float factor);
    float speed() const { return speed_; }

    bool isShowing() const { return state_ == kOpening || state_ == kShown; }
    std::int32_t state() const { return state_; }
    std::int32_t subState() const { return subState_; }
    void setState(std::int32_t state, std::int32_t subState)
    {
        state_ = state;
        subState_ = subState;
    }
    bool finishRequested() const { return finishRequested_; }
    bool skipRequested() const { return skipRequested_; }
    // The story menu the card belongs to; null while there is none.
    void setMenu(menu::MenuStory* menu) { menustoryPtr_ = menu; }

    // The last card asked for.
    std::int32_t kind() const { return kind_; }
    std::int32_t route() const { return route_; }
    const std::string& text() const { return text_; }

private:
    std::int32_t state_ = kIdle;
    std::int32_t subState_ = 0;
    bool finishRequested_ = false;
    bool skipRequested_ = false;
    bool hold_ = false;
    float speed_ = 1.0f;
    menu::MenuStory* menustoryPtr_ = nullptr;
    std::int32_t kind_ = kDateTitle;
    std::int32_t route_ = -1;
    std::string text_;
};

} // namespace mirel::app::frame::story
