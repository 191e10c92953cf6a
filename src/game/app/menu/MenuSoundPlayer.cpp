/*
 * Plays the menus' sounds through a library object that can be swapped. A button click is looked
 * up by its action parameter in a fixed table, and the effect index found there goes to playSe,
 * which filters out muted and repeated effects. Effects are started and let go, while the menu
 * music, the gallery track and the gallery sample are each held in a handle of their own. Whatever
 * replaces a held sound stops the old one first, so each handle has at most one sound behind it.
 */
#include "game/app/menu/MenuSoundPlayer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "game/app/menu/MenuClock.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
namespace {

// Sound categories and play flags of the media library.
constexpr tvn::sound::SoundCategory kUiEffectCategory = 1;
// The gallery track plays in this category too, so setGalleryMusicVolume also changes the menu
// music's volume.
constexpr tvn::sound::SoundCategory kMenuMusicCategory = 4;
constexpr tvn::sound::SoundCategory kGallerySampleCategory = 6;
constexpr std::uint32_t kEffectFlags = 0x22;
constexpr std::uint32_t kMenuMusicFlags = 0x02;
constexpr std::uint32_t kGalleryFlags = 0x06;
constexpr float kGalleryFadeSeconds = 0.3f;

// The same effect plays at most once in this many seconds.
constexpr float kRepeatGuardSeconds = 0.01f;
// "se09_error.fcd" is in the table but never played.
constexpr std::int32_t kSilentEffect = 8;
constexpr std::int32_t kBackHoverEffect = 14;

// The title's second music needs the first five game-clear bits.
constexpr std::uint32_t kAllEndingsCleared = 0x1f;

// The effect is an index into kUiSounds, as playSe takes it.
struct ActionEffect {
    const char* actionParam;
    std::int32_t effect;
};

// Searched in this order; a parameter not listed is silent.
constexpr ActionEffect kActionEffects[] = {
    {"to_back", 1},          {"to_scenario", 13},    {"to_continue", 13},  {"reset", 7},       {"change", 10},
    {"to_gallery", 13},      {"to_memory", 0},       {"to_status", 0},     {"to_chara", 0},    {"to_wep", 0},
    {"to_flow", 0},          {"to_picture", 0},      {"to_extra", 0},      {"to_music", 0},    {"to_movie", 0},
    {"to_edlist", 0},        {"to_brummelstamp", 0}, {"to_config", 13},    {"to_savegame", 0}, {"to_loadgame", 13},
    {"to_game", 0},          {"reward01", 13},       {"reward02", 13},     {"reward03", 13},   {"reward_final", 5},
    {"to_brummelevent", 13}, {"jmp_web", 0},         {"jmp_prologue", 13}, {"to_lastep", 13},  {"select_flow", 0},
    {"end_game", 0},         {"back_game", 1},       {"to_start", 13},
};
static_assert(std::size(kActionEffects) == 33);

// The effect of a button's action parameter; -1 when it has none.
std::int32_t effectOfAction(const char* actionParam)
{
    // The match is exact and case-sensitive, and the parameter must not be null.
    for (const ActionEffect& row : kActionEffects) {
        if (std::strcmp(row.actionParam, actionParam) == 0) {
            return row.effect;
        }
    }
    return -1;
}

// Returns null for a kind without music, kMenuBgmNone included, which playMenuBgm takes as "only
// stop".
const char* menuMusicOf(std::int32_t kind)
{
    if (kind == MenuSoundPlayer::kMenuBgmExtra) {
        return "bgm28.fcd";
    }
    if (kind != MenuSoundPlayer::kMenuBgmTitle) {
        return nullptr;
    }
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    const std::uint32_t cleared = common != nullptr ? common->system.gameclear : 0;
    // All five low bits must be set, and higher bits are ignored: 0x3f & 0x1f gives 0x1f and picks
    // bgm45, while 0x0f picks bgm01. Without game data the bits count as 0, so bgm01 plays.
    return (cleared & kAllEndingsCleared) == kAllEndingsCleared ? "bgm45.fcd" : "bgm01.fcd";
}

// Takes the handle by reference so that the caller's own copy ends up null. A null handle is left
// as it is.
void stopAndDrop(std::shared_ptr<MenuSoundPlayer::Library::Sound>& sound, float fadeSeconds)
{
    if (sound != nullptr) {
        sound->stop(fadeSeconds);
        sound.reset();
    }
}

} // namespace

MenuSoundPlayer& MenuSoundPlayer::instance()
{
    static MenuSoundPlayer player;
    return player;
}

MenuSoundPlayer::MenuSoundPlayer() : library_(makeMediaSoundLibrary()) {}

MenuSoundPlayer::~MenuSoundPlayer() = default;

std::unique_ptr<MenuSoundPlayer::Library> MenuSoundPlayer::setLibrary(std::unique_ptr<Library> library)
{
    menuBgm_.reset();
    // Without this, playMenuBgm with the same kind would return early and the new library would
    // never get the music.
    menuBgmKind_ = kMenuBgmNone;
    galleryTrack_.reset();
    gallerySample_.reset();
    std::unique_ptr<Library> previous = std::move(library_);
    // Category volumes set earlier are not passed on to the new library.
    library_ = library != nullptr ? std::move(library) : makeMediaSoundLibrary();
    return previous;
}

void MenuSoundPlayer::playSe(std::int32_t index)
{
    if (index < 0 || index >= std::int32_t(kSoundCount) || index == kSilentEffect || muteCount_ >= 1) {
        return;
    }
    const float clock = menuClock();
    float& lastPlayed = lastPlayed_[std::size_t(index)];
    // With the last play at 2.0 s, a call at 2.005 is dropped and one at 2.02 plays. A dropped
    // call does not move the time, so steady repeats are thinned out, not silenced. Times start at
    // 0, so an effect asked for before the clock reaches 0.01 is dropped too.
    if (lastPlayed + kRepeatGuardSeconds > clock) {
        return;
    }
    // Set before the sound is created, so the guard also holds when the library gives none.
    lastPlayed = clock;
    // Dropped at once: the library plays the effect to its end.
    if (const auto sound = library_->create(kUiSounds[std::size_t(index)], kUiEffectCategory)) {
        sound->play({kEffectFlags});
    }
}

void MenuSoundPlayer::registerWith(tvn::gui::GuiMenu* layout)
{
    if (layout != nullptr) {
        layout->addButtonBehavior(this, {});
    }
}

void MenuSoundPlayer::unregisterFrom(tvn::gui::GuiMenu* layout)
{
    if (layout != nullptr) {
        layout->removeButtonBehavior(this, {});
    }
}

void MenuSoundPlayer::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                      std::int32_t)
{
    const std::int32_t effect = effectOfAction(param.c_str());
    // Effect 0 is a real sound, so only -1 means silence.
    if (effect >= 0) {
        playSe(effect);
    }
}

void MenuSoundPlayer::onButtonIn(tvn::gui::IGuiButtonComponent* button, std::int32_t, std::int32_t)
{
    // Menus address a layout's nodes by Name, as the layout files give it.
    const tvn::gui::GuiNode* node = button != nullptr ? button->getNode() : nullptr;
    // Only a node with exactly this name sounds on hover; other buttons stay silent.
    if (node != nullptr && std::strcmp(node->getName().c_str(), "btn_back") == 0) {
        playSe(kBackHoverEffect);
    }
}

void MenuSoundPlayer::playMenuBgm(std::int32_t kind)
{
    // The title's piece is chosen when it starts. If the clear bits change while it plays, asking
    // for the title again returns here and keeps the old piece until the music is stopped.
    if (kind == menuBgmKind_) {
        return;
    }
    // Also sets the kind to none, which is what remains if there is no music or no sound below.
    stopMenuBgm(false);
    const char* music = menuMusicOf(kind);
    if (music == nullptr) {
        return;
    }
    menuBgm_ = library_->create(music, kMenuMusicCategory);
    if (menuBgm_ != nullptr) {
        menuBgm_->play({kMenuMusicFlags});
        menuBgmKind_ = kind;
    }
    // Runs even when the library gave no sound.
    if (auto* common = gamedata::cmn::GameDataRoot::instance()) {
        common->system.openBgm(music);
    }
}

void MenuSoundPlayer::stopMenuBgm(bool fade)
{
    stopAndDrop(menuBgm_, fade ? kMusicFadeSeconds : 0.0f);
    menuBgmKind_ = kMenuBgmNone;
}

// Serves both the track and the sample, with `slot` as the caller's handle. If the library gives
// nothing, the old sound is already gone and the slot stays null, so callers must check it.
void MenuSoundPlayer::replaceGallerySound(std::shared_ptr<Library::Sound>& slot, const std::string& file,
                                          tvn::sound::SoundCategory category, float startSeconds)
{
    // A looping sound whose handle is let go would play on with no way to
    // stop it: the one it replaces ends first.
    stopAndDrop(slot, 0.0f);
    slot = library_->create(file, category);
    if (slot != nullptr) {
        slot->play({kGalleryFlags, kGalleryFadeSeconds, kGalleryFadeSeconds, startSeconds});
    }
}

void MenuSoundPlayer::playMusic(const std::string& file, float startSeconds)
{
    replaceGallerySound(galleryTrack_, file, kMenuMusicCategory, startSeconds);
}

void MenuSoundPlayer::playMusicPaused(const std::string& file, float startSeconds)
{
    playMusic(file, startSeconds);
    // The track has to be started before it can be suspended, and it may be null if the library
    // gave no sound.
    if (galleryTrack_ != nullptr) {
        galleryTrack_->suspend();
    }
}

void MenuSoundPlayer::stopMusic()
{
    stopAndDrop(galleryTrack_, 0.0f);
}

float MenuSoundPlayer::getMusicTime() const
{
    // A suspended track does not count as playing, so one held by playMusicPaused at 30 s reads 0
    // here, not 30.
    return galleryTrack_ != nullptr && galleryTrack_->isPlaying() ? galleryTrack_->playingTime() : 0.0f;
}

void MenuSoundPlayer::playGallerySe(const std::string& file)
{
    replaceGallerySound(gallerySample_, file, kGallerySampleCategory, 0.0f);
}

void MenuSoundPlayer::stopGallerySe()
{
    stopAndDrop(gallerySample_, 0.0f);
}

// Only stores the value, 1.5 becoming 1.0. It is heard from the next setGallerySeVolume call on.
void MenuSoundPlayer::setGallerySeBaseVolume(float volume)
{
    gallerySeBaseVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// A base of 0.5 and a rate of 0.5 give 0.25. The rate itself is not clamped.
void MenuSoundPlayer::setGallerySeVolume(float rate)
{
    library_->setCategoryVolume(kGallerySampleCategory, gallerySeBaseVolume_ * rate);
}

void MenuSoundPlayer::setGalleryMusicVolume(float volume)
{
    library_->setCategoryVolume(kMenuMusicCategory, volume);
}

} // namespace mirel::app::menu
