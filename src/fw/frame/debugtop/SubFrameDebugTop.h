#pragma once
// The boot state "DEBUG-TOP" of a development build: the boot stops at the
// "dravel boot menu" until an entry is chosen, and ends with its number
// (1 to 10: the boot environment, the pad configuration or the engine test).
#include <cstdint>

#include "dravel/fw/frame/FrameBase.h"

namespace dravel::fw::debug {
class DebugMenuTop;
}

namespace dravel::fw::frame::debugtop {

class SubFrameDebugTop final : public FrameBase {
public:
    SubFrameDebugTop() = default;
    // Unlinks and deletes the menu when onTerminate did not.
    ~SubFrameDebugTop() override;

    // Uncovers the screen, makes the menu and links it into the debug menu
    // manager; answers 1 even when the menu cannot be made.
    int onInitialize() override;
    // The chosen entry once, 0 before; 1 after that.
    int onUpdate(float dt) override;
    // Unlinks and deletes the menu, then covers the screen.
    int onTerminate() override;

    // The language index (0 to 11) the boot takes for "boot dev localize":
    // the one chosen at start-up, as the root frame or a test sets it.
    int selectedLanguage() const { return selectedLanguage_; }
    void selectLanguage(int index) { selectedLanguage_ = index; }

    debug::DebugMenuTop* menu() const { return dbgmenutop_; }

private:
    void releaseMenu();

    debug::DebugMenuTop* dbgmenutop_ = nullptr;
    // 0 waiting for a choice, 1 chosen, -1 inactive.
    std::int32_t step_ = 0;
    int selectedLanguage_ = 0;
};

} // namespace dravel::fw::frame::debugtop
