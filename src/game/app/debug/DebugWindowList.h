#pragma once
// A debug window of up to 16 buttons under its title, numbered from 1 down
// the column; a clicked button becomes the selection at the next update.
#include <array>
#include <cstdint>

#include "game/app/debug/DebugWindowBase.h"

namespace mirel::app::debug {

class DebugWindowList : public DebugTouchForwarder<DebugWindowBase> {
public:
    static constexpr std::int32_t kMaxItems = 16;

    DebugWindowList() = default;
    ~DebugWindowList() override;

    void onSelect(std::int32_t item) override { selection_ = item; }
    std::int32_t getItemCount() const override { return count_; }
    std::int32_t getMaxTextLength() const override;
    // Draws the title and the buttons; a button clicked since its last draw
    // selects its number. Answers 0.
    std::int32_t update() override;

    // A button 40 pixels a place below the list's position; the 17th and
    // later are ignored.
    void addItem(const char* text);

    // The last clicked button's number, -1 while none was.
    std::int32_t selection() const { return selection_; }
    // Button 1 to getItemCount.
    const DebugWindowPartsBase* item(std::int32_t number) const { return items_[number - 1]; }

protected:
    // Offers the touch to the buttons in order; the first that takes it ends.
    bool forward(DebugTouchHandler handler, const std::int32_t* xs, const std::int32_t* ys, std::int32_t count,
                 std::int32_t offsetX, std::int32_t offsetY) override;

private:
    std::array<DebugWindowPartsBase*, kMaxItems> items_{};
    std::int32_t count_ = 0;
    std::int32_t selection_ = -1;
};

} // namespace mirel::app::debug
