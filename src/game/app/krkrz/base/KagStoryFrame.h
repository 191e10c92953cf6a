#pragma once
// The story values of the game-data root that scenario play, the flow
// tracker and the game frames share, in one record: the flags the story
// frame and the tags read, the key-map mode, the story-exit request, the
// story screen's own bytes, and the first-boot test.
#include <array>
#include <cstdint>
#include <string>

namespace dravel::fw::view {
class Service;
}

namespace mirel::app::krkrz {

struct StoryFrameState {
    // Bit value 4: skipping reached unread text (cleared every frame).
    static constexpr std::uint8_t kSkipUnread = 4;
    // Bit value 2 of `warnFlags`: the skip warning was shown.
    static constexpr std::uint32_t kSkipWarningShown = 2;

    enum class KeyMode : std::uint8_t { menu, inGame, inGameAlt };

    std::uint8_t flags = 0;
    std::uint32_t warnFlags = 0;
    // Withholds the offer to skip a scene read before: the story frame sets
    // it when it starts (New game, a load, a jump), so the scene it starts in
    // is played, not offered for skipping; the end of a script and the date
    // title clear it.
    bool skipOfferBlock = false;
    bool openSaveMenu = false;
    bool skipInProgress = false;
    bool saveFromSkip = false;
    // A span result of 2 ends the script.
    bool spanTwoEndsScript = false;
    bool flowchartJump = false;
    bool flowchartReplay = false;
    // Set when the story starts at a scene picked on the flowchart; they
    // last for one scenario. The first is the story-start flag, which
    // withholds the save offer before a scene skip.
    static constexpr std::size_t kStoryStart = 0;
    std::array<bool, 3> flowJumpMarkers{};
    // 0 while a choice or the history menu is open.
    std::uint8_t storyInput = 1;
    bool textShowingLock = false;
    bool storyExitRequest = false;
    // The history asked for a jump back: the story carries it out and fades in.
    bool backlogJump = false;
    // The game-data root's scene request pair: the `Kag` update writes
    // (-1, 1) when it ends the story on an exit request.
    std::array<std::int32_t, 2> sceneRequest{-1, -1};
    // The root's flags word; while any bit is set saving is not allowed.
    // Bit value 2 is the stage busy bit the `Kag` update writes every frame.
    static constexpr std::uint32_t kStageBusy = 2;
    // Bit value 8: the demo mode runs (the demomode tag sets it).
    static constexpr std::uint32_t kDemoMode = 8;
    std::uint32_t saveBlockMask = 0;
    // Both set: the scene was started from the flow chart and the end of its
    // scenario ends the story at once.
    std::array<std::uint8_t, 2> sceneReplay{};

    KeyMode keyMode = KeyMode::inGame;
    // The date-save mark: the reader accepted the save offered at a date
    // title, so the save is labelled "_date" instead of its page.
    bool dateSaveMark = false;
    // What the text reveal reads of the story sub-frame and the main frame:
    // the sub-frame's play state (2 shows new glyphs at once), its
    // instant-text flag, and the main frame's integer display scale.
    std::int32_t subFramePlayState = 0;
    bool instantText = false;
    std::int32_t displayScale = 1;
    // The view service of the story frame; null while none is shown.
    dravel::fw::view::Service* storyService = nullptr;
    // The story frame's lock mask: all bits (-1) while a movie plays.
    std::int32_t lockMask = 0;
    // The date-title bytes of the root: a date title is being prepared or
    // shown; no save warning is to be offered; and a second flag that the
    // end of a card clears. The save request is `openSaveMenu`, the
    // saving-from-date-title flag `dateSaveMark`.
    bool dateTitleActive = false;
    // The root's message-window-shown value; auto play keeps it at 1.
    std::int32_t messageWindowShown = 0;
    bool noSaveWarning = false;
    bool dateTitleSecond = false;
    // The root's continue position: the file and line of the "return" that
    // ended a file the flow tracker locates; the bonus corner's continue
    // reads it. Empty and -1 until then.
    std::string continueFile;
    std::int32_t continueLine = -1;
    // The bonus corner's root values: the continue question's step (0 idle,
    // 1 question open, 2 fading out before the jump, 3 the missing-destination
    // message open), the quick-entry flag (the corner enters without its
    // question), the byte set after a continue jump, and the byte that
    // withholds the first-visit message.
    std::int32_t continueStep = 0;
    std::uint8_t quickEntry = 0;
    std::uint8_t afterContinue = 0;
    std::uint8_t firstVisitMessageBlock = 0;
    // Interludes: the page-jump flag (the story scene sets it while the
    // reader jumps pages or skips; the intertitles then stay away) and the
    // title-shown byte the intertitle tags set when they show a title.
    bool pageJump = false;
    bool titleShown = false;
    // The story screen's own bytes: a page or line jump is under way (play
    // waits for it, then fades in); play opened the load or the
    // configuration menu directly; while `blocking` is non-zero the window
    // stays shown and the panel does not open; the input block (as a running
    // screen fade); a quick load is under way.
    std::uint8_t jumpInProgress = 0;
    std::uint8_t directLoad = 0;
    std::uint8_t directConfig = 0;
    std::int32_t blocking = 0;
    std::uint8_t inputBlock = 0;
    std::uint8_t quickLoad = 0;

    // The one record; `reset` gives the start values.
    static StoryFrameState& instance();
    void reset() { *this = StoryFrameState(); }
};

// Reads the system database integer "_app_sys_" + "_sys_1st_boot": first
// boot while it is not 1.
bool isFirstBoot();

} // namespace mirel::app::krkrz
