#pragma once
// What the gallery and memory scenes use of the main frame's services: the
// screen fade, layouts through the GUI manager's transitions, the view
// service, the UI sounds, the system message manager's GUI face, and the
// replay request handed to the story. Each is a no-op while its service
// does not exist (tools and tests run the scenes without some of them).
#include <cstdint>

namespace tvn::gui {
class IGuiBehavior;
}
namespace mirel::app::media {
class MediaManager;
}

namespace mirel::app::frame::gallery::extrascene {

// The UI sound the menus play on a back press.
inline constexpr std::int32_t kCancelSound = 1;

// Fades are skipped while the main frame keeps its fade.
void fadeToBlack(float seconds);
void fadeFromBlack(float seconds);

void openLayout(const char* name, float seconds);
void closeLayout(const char* name, float seconds);
bool isLayoutLoaded(const char* name);
void changeView(const char* name);
void playUiSound(std::int32_t index);

// The frame that hears the GUI manager's layout events (null: none).
void setGuiBehavior(tvn::gui::IGuiBehavior* behavior);

// Null without a main frame or before its start-up made one.
media::MediaManager* mediaManager();
// Whether a movie occupies the screen: the media manager's answer (false
// without one), or the one set by answerMoviePlaying.
bool isMoviePlaying();
// Replaces the media manager's answer (null restores it), for tools and
// tests that run a scene without the frame's start-up.
void answerMoviePlaying(bool (*answer)());

// The story replays the scene of `mode` (3 the prologue, 4 an ending, 5 a
// stamp reward, 6 a stamp): the screen stays blank until its first picture
// is ready. `subIndex` < 0 keeps the sub-index as it is.
void requestReplay(std::int32_t mode, std::int32_t subIndex);
// The play-mode flags byte: non-zero outside a normal play-through.
void markSpecialPlay();
// The title no longer sends the game into the memory scene.
void clearMemoryRequest();

} // namespace mirel::app::frame::gallery::extrascene
