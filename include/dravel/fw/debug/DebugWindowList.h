#pragma once
// A debug window of up to 16 buttons under its title; a pressed button
// chooses its entry (counted from 1).
#include <array>
#include <cstdint>
#include <string>

#include "dravel/fw/debug/DebugWindowBase.h"

namespace dravel::fw::debug {

class DebugWindowList : public DebugWindowBase {
public:
    static constexpr std::int32_t kMaxItems = 16;

    using DebugWindowBase::DebugWindowBase;
    // Deletes its items before the base deletes its child and title.
    ~DebugWindowList() override;

    // A button at the window's x, one cell height lower for each entry
    // before it; the seventeenth and later are ignored.
    void addItem(const std::string& label);

    void onSelected(std::int32_t index) override { chosen_ = index; }
    std::int32_t itemCount() const override { return itemcount_; }
    std::int32_t textWidth() const override;
    // Draws the title, then each item; a pressed item is chosen.
    std::int32_t update() override;

    // The chosen entry, -1 while none was.
    std::int32_t chosen() const { return chosen_; }
    const DebugWindowPartsBase* item(std::int32_t index) const;

    // Offers the touch to the items in order; the first that takes it ends.
    bool onTouchBegan(const int* xs, const int* ys, int count) override;
    bool onTouchEnded(const int* xs, const int* ys, int count) override;
    bool onTouchCancelled(const int* xs, const int* ys, int count) override;
    bool onTouchMoved(const int* xs, const int* ys, int count) override;

private:
    using Operation = bool (DebugTouchEvent::*)(const int*, const int*, int);
    bool offer(Operation operation, const int* xs, const int* ys, int count);

    std::array<DebugWindowPartsBase*, kMaxItems> items_{};
    std::int32_t itemcount_ = 0;
    std::int32_t chosen_ = -1;
};

} // namespace dravel::fw::debug
