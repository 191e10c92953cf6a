#pragma once
// What the KAG runtime asks of the frame that plays it: the story frame's
// state record, the game data the tags read and write, the play
// controller's switches, the title card between days, the game frame's input
// lock, movie player and system messages, and the lock word of the menus the
// tags open. The runtime sits below the game frames: it reaches them only
// through this interface, which the story frame implements and hands over in
// `Kag::initialize`, which installs it until `Kag::terminate`. A tag reads it
// from its `KagExecContext`.
//
// Until a host is installed (tools, tests that play no story) the detached
// host answers: the process-wide state record and game data, and no play
// controller, title card or game frame, so every switch does nothing.
#include <cstdint>
#include <string>

namespace mirel::app::gamedata::cmn {
struct GameDataRoot;
}
namespace mirel::app::gamedata::zym {
struct GameDataRoot;
}
namespace mirel::app::media {
class MediaManager;
}

namespace mirel::app::krkrz {

struct StoryFrameState;

class KagHost {
public:
    // The titles the card shows, by the play controller's kind numbers.
    enum class TitleKind : std::int32_t { date = 0, interlude = 1 };
    // Where the card stands: nothing waiting or showing, waiting or fading,
    // or held fully shown.
    enum class TitleState : std::uint8_t { idle, showing, held };

    virtual ~KagHost() = default;

    // The story values the frame and the runtime share.
    virtual StoryFrameState& storyState() = 0;
    // The game data; null while none is loaded.
    virtual gamedata::cmn::GameDataRoot* commonData() = 0;
    virtual gamedata::zym::GameDataRoot* productData() = 0;

    // ---- The play controller's switches; nothing without a controller ----

    // The play mode is fast or rewind.
    virtual bool isFastOrRewind() const = 0;
    virtual void stopFastMode() = 0;
    // Rewind gives back the mode it interrupted, unless the switches are
    // disabled or play is paused; whether it did.
    virtual bool endRewind() = 0;
    // A movie plays: the running mode ends and the switches are disabled
    // until `enablePlayModes`.
    virtual void disablePlayModes() = 0;
    virtual void enablePlayModes() = 0;

    // ---- The title card; idle without a play controller ----

    virtual TitleState titleState() const = 0;
    // `route` -1 for none; nothing while another title waits or shows.
    virtual void showTitle(TitleKind kind, std::int32_t route, const std::string& text) = 0;
    // A waiting or showing title ends at the next update.
    virtual void requestTitleEnd() = 0;
    // The play controller's skip: ends the title and clears the pending byte.
    virtual void skipTitle() = 0;

    // ---- The game frame; nothing without one ----

    // Null without a game frame.
    virtual media::MediaManager* movies() = 0;
    virtual void setInputLocked(bool locked) = 0;
    // The exiting movie has ended: the game frame leaves the story.
    virtual void requestMovieExit() = 0;
    // The screen fade is locked: the tags leave the overlay alone.
    virtual bool isFadeLocked() const = 0;
    // The display tag's crossfade has ended.
    virtual void endCrossfade() = 0;
    // The text of `key` on the system message line for `seconds`; `unique`
    // drops it while the same message shows.
    virtual void postSystemMessage(const std::string& key, bool unique, float seconds) = 0;
    // The ending `ending` plays once the story scene ends.
    virtual void requestEnding(std::int32_t ending) = 0;

    // ---- The menus the tags open ----

    // The story's lock word shows whether a select (and a yes/no select)
    // waits for an answer; left alone while the word locks everything.
    virtual void setSelectLocks(bool selectWaiting, bool yesNoWaiting) = 0;

    // The installed host; the detached host until another is installed.
    static KagHost& current();
    // Installs `host` (not owned); null puts the detached host back.
    static void install(KagHost* host);
};

} // namespace mirel::app::krkrz
