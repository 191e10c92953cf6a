#pragma once
// The global menu sound player: the time each of the sixteen menu sounds was
// last played, and the menu music.
//
// Stand-in: the system menus' sound player (button sounds, the title
// music) plugs in here. Until then only the gallery and extra music starts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tvn::sound {
class SoundObject;
}
namespace tvn::gui {
class GuiMenu;
}

namespace mirel::app::menu {

class MenuSoundPlayer {
public:
    static constexpr std::size_t kSoundCount = 16;
    // The fade of a stop with its fade flag set, in seconds.
    static constexpr float kMusicFadeSeconds = 1.0f;

    static MenuSoundPlayer& instance();

    // Every last-played time back to 0 (the game frame's start-up).
    void resetLastPlayed() { lastPlayed_.fill(0.0f); }
    const std::array<float, kSoundCount>& lastPlayed() const { return lastPlayed_; }

    const std::shared_ptr<tvn::sound::SoundObject>& menuBgm() const { return menuBgm_; }
    // Stops and drops the menu music, over kMusicFadeSeconds with `fade`.
    void stopMenuBgm(bool fade);

    // Menu music kinds: kind 1 is the gallery and extra music.
    static constexpr std::int32_t kMenuBgmNone = -1;
    static constexpr std::int32_t kMenuBgmExtra = 1;
    // Starts the music of `kind` unless it is the one playing; the current
    // music stops at once first. The music is recorded as heard. When the
    // media library gives no sound, the kind stays none so the next call
    // tries again.
    // Stand-in: the title music (kind 0, chosen by the game-clear bits)
    // plugs in with the title's menus; until then every kind but 1 only
    // stops the current music.
    void playMenuBgm(std::int32_t kind);
    std::int32_t menuBgmKind() const { return menuBgmKind_; }

    // Stand-in: an opened layout's buttons play their sounds through the
    // player once the system menus plug in; a layout has no place to hold
    // it yet, so registering and unregistering do nothing.
    void registerWith(tvn::gui::GuiMenu*) {}
    void unregisterFrom(tvn::gui::GuiMenu*) {}

private:
    std::array<float, kSoundCount> lastPlayed_{};
    std::shared_ptr<tvn::sound::SoundObject> menuBgm_;
    std::int32_t menuBgmKind_ = kMenuBgmNone;
};

} // namespace mirel::app::menu
