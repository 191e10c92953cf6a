#pragma once
// The global menu sound player: the time each of the sixteen menu sounds was
// last played, and the menu music.
//
// Stand-in: the system menus' sound player (button sounds, the title and
// gallery music) plugs in here. Until then nothing starts menu music, so
// the stop finds none unless one was handed in.
#include <array>
#include <cstddef>
#include <memory>

namespace tvn::sound {
class SoundObject;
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

    void setMenuBgm(std::shared_ptr<tvn::sound::SoundObject> music) { menuBgm_ = std::move(music); }
    const std::shared_ptr<tvn::sound::SoundObject>& menuBgm() const { return menuBgm_; }
    // Stops and drops the menu music, over kMusicFadeSeconds with `fade`.
    void stopMenuBgm(bool fade);

private:
    std::array<float, kSoundCount> lastPlayed_{};
    std::shared_ptr<tvn::sound::SoundObject> menuBgm_;
};

} // namespace mirel::app::menu
