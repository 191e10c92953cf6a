#pragma once
// The debug menus' windows: containers at (0, 0) holding one button list as
// their child. The boot menu (DebugMenuTop) and the selectors
// (DebugMenuSelector) behave alike and differ only in what is put in them.
#include <cstdint>

#include "game/app/debug/DebugWindowBase.h"

namespace mirel::app::debug {

class DebugMenuWindow : public DebugWindowBase {
public:
    void onSelect(std::int32_t /*item*/) override {}
    std::int32_t getItemCount() const override { return 0; }
    std::int32_t getMaxTextLength() const override { return 0; }
    // Updates the child chain (the list draws and notices clicks); answers
    // the list's selection once it is above 0, else 0.
    std::int32_t update() override;
};

class DebugMenuTop final : public DebugMenuWindow {};

class DebugMenuSelector final : public DebugMenuWindow {};

} // namespace mirel::app::debug
