#pragma once
// What the title frame's units share: the main frame's services as the
// story frame reaches them (views, layouts, messages, the fade, key modes),
// the title's transition times, and the main-frame flags the title hands
// on to the next scene.
#include <cstdint>

#include "game/app/frame/story/SubFrameStory_local.h"

namespace mirel::app::frame::title::titleframe {

using story::storyframe::addSystemMessage;
using story::storyframe::changeView;
using story::storyframe::fadeFinished;
using story::storyframe::fadeFromBlack;
using story::storyframe::fadeToBlack;
using story::storyframe::guiBusy;
using story::storyframe::hideLayout;
using story::storyframe::layoutLoaded;
using story::storyframe::mainFrame;
using story::storyframe::playUiSound;
using story::storyframe::setFlowchartKeyMode;
using story::storyframe::setMenuKeyMode;
using story::storyframe::setSaveLoadKeyMode;
using story::storyframe::showLayout;

// Menus open and close over this time; 0 opens without transition.
inline constexpr float kMenuSeconds = 0.5f;
inline constexpr float kFadeInSeconds = 0.25f;
inline constexpr float kFadeOutSeconds = 1.0f;
// A back release counts within this time of the press; timers are capped
// at it.
inline constexpr float kBackGuardSeconds = 0.4f;
// The mouse cursor hides this long after the mouse, and almost at once
// after keys or the pad.
inline constexpr float kCursorHideAfterMouse = 5.0f;
inline constexpr float kCursorHideAfterKeys = 0.01f;
// UI sounds of the main frame's table.
inline constexpr std::int32_t kUiSoundCancel = 1;
inline constexpr std::int32_t kUiSoundTitleDecide = 13;

// Menu music kinds: 0 the title's, 1 the gallery's.
inline constexpr std::int32_t kTitleMusic = 0;
inline constexpr std::int32_t kGalleryMusic = 1;

// The main-frame flags the title sets for the scenes after it.
// Stand-in: the main frame's menu-music, loaded-from-title and
// not-recommended-device flags plug in here; until the main frame holds
// them they live beside the title, and nothing sets the device condition.
struct HandoverFlags {
    // The menu music keeps playing into the next menu scene.
    bool menuBgmKept = false;
    bool loadedFromTitle = false;
    bool notRecommendedDevice = false;
};
HandoverFlags& handoverFlags();

// The return bytes of the common game data: back to the gallery after a
// replayed scene, and there to the flowchart (else the ending list). Read as
// 0 and not written without the game data (the scene machine's tests run
// the title without it).
std::uint8_t returnToGallery();
std::uint8_t returnToFlowchart();
void setReturnBytes(std::uint8_t gallery, std::uint8_t flowchart);
// The load request the story starts from.
void writeLoadRequest(std::int32_t slot, std::int32_t kind);

// The engine frame's waiting mark.
void pushWaiting(bool blocksInput);
void popWaiting();
// The engine frame's input hold: raising it also clears the pad and
// keyboard state; lowering it never goes below 0.
void holdEngineInput();
void releaseEngineInput();
void setCursorHideDelay(float seconds);

} // namespace mirel::app::frame::title::titleframe
