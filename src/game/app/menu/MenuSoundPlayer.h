#pragma once
// The sounds of the game's menus: sixteen UI effects played by index, the
// button behaviour that clicks and hovers every open layout's buttons with
// them, the menu music of the title, gallery and extra screens, and the
// music gallery's track and sample. Main thread only; one process-wide
// player.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/fw/media/SoundObject.h"
#include "dravel/fw/media/SoundResource.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace tvn::gui {
class GuiMenu;
}

namespace mirel::app::menu {

class MenuSoundPlayer final : public tvn::gui::IGuiButtonBehavior {
public:
    // What the player asks of the media library. The player's own goes to
    // `tvn::sound`; a test hands in one that records the calls.
    class Library {
    public:
        class Sound {
        public:
            virtual ~Sound() = default;
            virtual void play(const tvn::sound::SoundPlayInfo& info) = 0;
            virtual void stop(float fadeSeconds) = 0;
            virtual void suspend() = 0;
            virtual void resume() = 0;
            // Playing and not suspended.
            virtual bool isPlaying() const = 0;
            // Played and not ended (a suspended sound is active).
            virtual bool isActive() const = 0;
            virtual float playingTime() const = 0;
            // The file's length in seconds once known; 0 before.
            virtual float totalTime() const = 0;
        };
        virtual ~Library() = default;
        // Null when the library gives no sound (then nothing plays).
        virtual std::shared_ptr<Sound> create(const std::string& name, tvn::sound::SoundCategory category) = 0;
        virtual void setCategoryVolume(tvn::sound::SoundCategory category, float volume) = 0;
    };

    static constexpr std::size_t kSoundCount = 16;
    // The fade of a menu music stop with its fade flag set, in seconds.
    static constexpr float kMusicFadeSeconds = 1.0f;
    // Menu music kinds: 0 the title's, 1 the gallery's and extra screens'.
    static constexpr std::int32_t kMenuBgmNone = -1;
    static constexpr std::int32_t kMenuBgmTitle = 0;
    static constexpr std::int32_t kMenuBgmExtra = 1;

    static MenuSoundPlayer& instance();

    // Puts `library` in place of the current one (null: the media
    // library's) and returns the one it replaced. The handles the player
    // holds belong to the old library and are dropped.
    std::unique_ptr<Library> setLibrary(std::unique_ptr<Library> library);

    // --- UI effects -------------------------------------------------------------
    // Plays effect `index` (0-15 but 8) unless effects are muted or the same
    // effect played less than 0.01 s ago on the menu clock. The sound is
    // not kept: it plays to its end.
    void playSe(std::int32_t index);
    // A menu raises the mute count when its onSetup starts and lowers it
    // when it ends, so that the set-up's clicks and moves make no sound.
    void beginSeMute() { ++muteCount_; }
    void endSeMute() { --muteCount_; }
    bool isSeMuted() const { return muteCount_ > 0; }
    // Mutes effects for its lifetime, also when the set-up is left early.
    class ScopedSeMute {
    public:
        ScopedSeMute() { instance().beginSeMute(); }
        ~ScopedSeMute() { instance().endSeMute(); }
        ScopedSeMute(const ScopedSeMute&) = delete;
        ScopedSeMute& operator=(const ScopedSeMute&) = delete;
    };
    // Every last-played time back to 0 (the game frame's start-up).
    void resetLastPlayed() { lastPlayed_.fill(0.0f); }
    const std::array<float, kSoundCount>& lastPlayed() const { return lastPlayed_; }

    // --- Buttons ----------------------------------------------------------------
    // The player clicks and hovers every button of `layout` until removed.
    void registerWith(tvn::gui::GuiMenu* layout);
    void unregisterFrom(tvn::gui::GuiMenu* layout);
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonIn(tvn::gui::IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;

    // --- Menu music -------------------------------------------------------------
    // Starts the music of `kind` unless it is the one playing; the current
    // music stops at once first, and a kind without music plays nothing.
    // The title's music depends on the game-clear bits. The music is
    // recorded as heard; when the library gives no sound the kind stays
    // none, so the next call tries again.
    void playMenuBgm(std::int32_t kind);
    // Stops and drops the menu music, over kMusicFadeSeconds with `fade`.
    void stopMenuBgm(bool fade);
    const std::shared_ptr<Library::Sound>& menuBgm() const { return menuBgm_; }
    std::int32_t menuBgmKind() const { return menuBgmKind_; }

    // --- Music gallery ----------------------------------------------------------
    // A track from `startSeconds`, replacing the one before.
    void playMusic(const std::string& file, float startSeconds);
    // As playMusic, then held where it starts.
    void playMusicPaused(const std::string& file, float startSeconds);
    void stopMusic();
    // The track's playing time while it exists and plays; 0 otherwise.
    float getMusicTime() const;
    // The track and the sample held, null when none.
    const std::shared_ptr<Library::Sound>& galleryTrack() const { return galleryTrack_; }
    const std::shared_ptr<Library::Sound>& gallerySample() const { return gallerySample_; }
    // A sample, replacing the one before.
    void playGallerySe(const std::string& file);
    void stopGallerySe();
    // The samples' base volume, held within 0-1 (1 at the start).
    void setGallerySeBaseVolume(float volume);
    // The samples' category volume becomes base × `rate`.
    void setGallerySeVolume(float rate);
    // The music category's volume, as the music gallery computes it.
    void setGalleryMusicVolume(float volume);

private:
    MenuSoundPlayer();
    ~MenuSoundPlayer() override;

    void replaceGallerySound(std::shared_ptr<Library::Sound>& slot, const std::string& file,
                             tvn::sound::SoundCategory category, float startSeconds);

    std::unique_ptr<Library> library_;
    std::array<float, kSoundCount> lastPlayed_{};
    std::int32_t muteCount_ = 0;
    std::shared_ptr<Library::Sound> menuBgm_;
    std::int32_t menuBgmKind_ = kMenuBgmNone;
    std::shared_ptr<Library::Sound> galleryTrack_;
    std::shared_ptr<Library::Sound> gallerySample_;
    float gallerySeBaseVolume_ = 1.0f;
};

// The library the player uses unless a test replaces it.
std::unique_ptr<MenuSoundPlayer::Library> makeMediaSoundLibrary();

} // namespace mirel::app::menu
