#pragma once
// What the story frame's per-frame units share: the main frame's services
// (views, layouts, system messages, the screen fade, the key map, UI sounds)
// reached the one way, each a no-op while the service does not exist (the
// tests run the frame without a GUI manager or view service).
#include <cstdint>

#include "game/app/frame/MainFrame.h"

namespace mirel::app::frame::story::storyframe {

// A state handler's answer that leaves the story.
inline constexpr std::int32_t kLeave = -1;

// States of the story (SubFrameStory::storyState).
enum StoryState : std::int32_t {
    kStateStart = 1,
    kStateFadeIn = 2,
    kStatePlay = 3,
    kStateStoryMenu = 4,
    kStateWaitSaves = 5,
    kStateBacklog = 6,
    kStatePanelOpen = 7,
    kStatePanelSliding = 8,
    kStateSaveFromPlay = 9,
    kStateLoadFromPlay = 10,
    kStateConfigFromPlay = 11,
    kStateTitleFromPlay = 12,
    kStateReplayEndFromPlay = 13,
    kStateQuickLoad = 14,
    kStateWindowHidden = 15,
    kStatePageSkip = 16,
    kStateQuickLoadRunning = 17,
    kStateLeaveAfterFade = 18,
};

// Steps of the story menu (SubFrameStory::menuStep).
enum MenuStep : std::int32_t {
    kMenuShown = 0,
    kMenuBackToTitle = 1,
    kMenuReplayEnd = 2,
    kMenuClosing = 3,
    kMenuFunctionClosing = 4,
    kMenuSave = 5,
    kMenuSaveToSlot = 6,
    kMenuSaveSlotFull = 7,
    kMenuLoad = 8,
    kMenuLoadFromSlot = 9,
    kMenuFlowchart = 10,
    kMenuFlowchartAutosave = 11,
    kMenuFlowchartFade = 12,
    kMenuCompanion = 13,
    kMenuWeapons = 14,
    kMenuConfigFirst = 15,
    kMenuConfigLeave = 16,
    kMenuConfigLeaveFade = 17,
    kMenuConfigReload = 18,
    kMenuConfigSaveWait = 19,
    kMenuKeyGuide = 20,
    kMenuWaitLayout = 21,
};

// Main-frame request ids the update consumes (as bits 1 << id).
inline constexpr std::uint32_t requestBit(std::uint8_t id)
{
    return 1u << id;
}
inline constexpr std::uint8_t kRequestAdvance = 1;
inline constexpr std::uint8_t kRequestStoryMenu = 2;
inline constexpr std::uint8_t kRequestBacklog = 3;
inline constexpr std::uint8_t kRequestPanel = 4;
inline constexpr std::uint8_t kRequestClose = 5;
inline constexpr std::uint8_t kRequestSpecialPlay = 12;

// Menu action bits (the pointer actions and the main menu's buttons share
// the values from 2 to 256).
inline constexpr std::uint32_t kActionStoryMenu = 2;
inline constexpr std::uint32_t kActionBacklog = 4;
inline constexpr std::uint32_t kActionPanelFollow = 8;
inline constexpr std::uint32_t kActionPanelOpen = 16;
inline constexpr std::uint32_t kActionSave = 32;
inline constexpr std::uint32_t kActionLoad = 64;
inline constexpr std::uint32_t kActionConfig = 128;
inline constexpr std::uint32_t kActionTitle = 256;

// Modes of the scene-control panel's slide (SubFrameStory::slideMode).
enum SlideMode : std::int32_t {
    kSlideFollowClosed = 0,
    kSlideFollowOpen = 1,
    kSlideOpen = 2,
    kSlideClose = 3,
    kSlideDone = 4,
};

// The in-story main menu's buttons.
inline constexpr std::uint32_t kButtonSave = 2;
inline constexpr std::uint32_t kButtonLoad = 4;
inline constexpr std::uint32_t kButtonFlowchart = 8;
inline constexpr std::uint32_t kButtonCompanion = 16;
inline constexpr std::uint32_t kButtonWeapons = 32;
inline constexpr std::uint32_t kButtonConfig = 64;
inline constexpr std::uint32_t kButtonKeyGuide = 128;
inline constexpr std::uint32_t kButtonTitle = 256;

// Menus and function menus hide over this time.
inline constexpr float kMenuHideSeconds = 0.3f;

// UI sounds of the main frame's table.
inline constexpr std::int32_t kUiSoundDecide = 0;
inline constexpr std::int32_t kUiSoundCancel = 1;

MainFrame& mainFrame();

// Views and layouts through the main frame's view service and GUI manager.
void changeView(const char* view);
void showLayout(const char* layout, float seconds);
void hideLayout(const char* layout, float seconds);
bool layoutLoaded(const char* layout);
// True while the GUI manager's transitions run.
bool guiBusy();

// A system message queued for `seconds` (not unique).
void addSystemMessage(const char* name, float seconds);
void playUiSound(std::int32_t index);

// The screen fade; a start is skipped while the main frame's fadeLocked_ is
// set. The fade is finished when none exists.
void fadeToBlack(float seconds);
void fadeFromBlack(float seconds);
bool fadeFinished();

// Key modes of the game key map; nothing without one.
void setInGameKeyMode();
void setMenuKeyMode();
void setSaveLoadKeyMode();
void setFlowchartKeyMode();
void setTimelineKeyMode();
std::int32_t keyMode();
void setInGameLock();

// The flow tracker waits on a choice (its select state).
bool flowTrackerInSelect();
// A jump request is stored and has not finished.
bool jumpPending();

} // namespace mirel::app::frame::story::storyframe
