#pragma once
// What the story asks of the backlog while it plays: record the running
// scenario's spans, forget or trim them when the script switches or jumps
// back, empty the buffers on a load and refill them from the loaded script,
// and the newest line for a save's thumbnail. The history menu's backlog
// implements this face; `installed` is null while no history menu keeps
// one, and the story then records nothing. The speaker numbers of the heard-voice mask are here as well:
// the voice tags mark them without a backlog.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::krkrz {

class ScenarioSpan;

class KagBacklog {
public:
    // The character numbers of the heard-voice mask and voice switches.
    static constexpr std::int32_t kFirstSpeaker = 1;
    static constexpr std::int32_t kOtherSpeaker = 27;

    // The scenario and text key of a recorded event.
    struct Line {
        std::string scenario;
        std::string textKey;
    };

    // Null while no history menu keeps a backlog.
    static KagBacklog* installed();

    // 1-26 by the first name fragment `name` contains, 27 (others) for none.
    static std::int32_t speakerIndex(std::string_view name);

    // Empties both buffers and forgets the spans; a restart also records
    // the next update from the page start of the target.
    virtual void clear(bool restart = false) = 0;
    // Empties both buffers for a load: the next update records the loaded
    // scenario from its first span up to the position loaded, since the
    // save keeps only where the reader is and not what was read before.
    virtual void clearForLoad() = 0;
    virtual void addFromSpan(const ScenarioSpan* span) = 0;
    // Records the running scenario's spans up to its current one.
    virtual void updateFromTimeline() = 0;
    // The running scenario jumps back to `span`.
    virtual void trimToSpan(const ScenarioSpan* span) = 0;
    // The recorded spans belong to a track that goes away: a script loads.
    virtual void forgetSpans() = 0;
    // The newest event's scenario and text key; both empty without one.
    virtual Line newestLine() const = 0;

protected:
    KagBacklog() = default;
    ~KagBacklog() = default;
};

} // namespace mirel::app::krkrz
