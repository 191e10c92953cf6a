#pragma once
// One loaded KAG script (`KagScenario`): its lines, the compiled track and
// the play position in it; and the byte tokenisers of the KAG tag language
// that the parser, the tag handlers and the text layer share.
//
// Units: KAGParser.cpp (scenario, lines, onLoaded) | KAGParser_grammar.cpp
// (tokens, attributes, text lines) | KAGTagRegistry.cpp (registries,
// dispatch, story-flag replays, tag log).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/KAGAttributes.h"
#include "game/app/krkrz/KAGScenarioData.h"
#include "game/app/krkrz/KAGTagRegistry.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::timeline {
class TlTrack;
}

namespace mirel::app::krkrz {

class TrackBuilder;
class ScenarioSpan;

// Sizes of the tokenisers' items in bytes: a token, label, key, bare value,
// text run or inline tag body keeps at most kMaxKagItem bytes, a quoted value
// at most kMaxKagQuotedValue; longer items are cut there.
inline constexpr std::size_t kMaxKagItem = 1023;
inline constexpr std::size_t kMaxKagQuotedValue = 1021;

// The lines of one script in file order, each without its line feed and one
// trailing carriage return. Kept as one copy of the text with a NUL ending
// every line, so that a line reads as a C string too.
class RKsData {
public:
    RKsData() = default;
    // The lines of `text` at its line feeds; a last stretch without a line
    // feed is a line too.
    explicit RKsData(std::string_view text);

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](std::size_t index) const
    {
        return {text_.data() + lines_[index].start, lines_[index].length};
    }
    // The same line, ended by its NUL.
    const char* c_str(std::size_t index) const { return text_.data() + lines_[index].start; }

private:
    struct Line {
        std::size_t start;
        std::size_t length;
    };

    std::string text_;
    std::vector<Line> lines_;
};

// The bytes up to the first blank (tab, LF, CR, space) or the end, cut at
// kMaxKagItem. Leading blanks are not skipped.
std::string readToken(std::string_view text);
// The bytes up to the first '[' or the end, cut at kMaxKagItem.
std::string readTextRun(std::string_view text);
// The attribute grammar of a tag: key=value pairs, quoted or bare values, the
// first of a repeated key wins, the first malformed pair ends the list.
KAGAttributeMap parseTagAttributes(std::string_view text);

// Not copyable; always held by std::shared_ptr.
class KagScenario : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    // Non-zero when the command is complete; 0 to be called again next frame
    // with a non-zero resumed flag.
    using TagHandler = KagTagHandler;
    using TextCallback = std::function<void(const std::string& run, bool isHead)>;
    using TagCallback = std::function<void(const std::string& name, const KAGAttributeMap& attributes)>;
    using LoadedCallback = std::function<void(const std::string& ksname)>;
    // Runs after a parse when the flow chart may have a choice next.
    using LastPageReplayHook = std::function<void(KagScenario& scenario)>;

    // Start lines: none, and the end of the script.
    static constexpr std::int32_t kNoStartLine = -1;
    static constexpr std::int32_t kStartAtEnd = -2;

    // Builds the tag registries on the first construction in the process.
    KagScenario(const char* name, std::int32_t startLine, LoadedCallback onloaded);
    ~KagScenario();

    // Parses the script (zero-terminated: it ends at its first NUL),
    // positions the scenario and calls the loaded callback.
    void onLoaded(const char* text);

    // Cuts a line of message text into runs and inline tags. Runs that are
    // labels of the running scenario's script text are replaced by the row's
    // text, abandoning the rest of the line. Either callback may be empty.
    static void parseTextLine(std::string_view text, const TextCallback& onText, const TagCallback& onTag);

    // The current span becomes the first span whose line is `line` or later,
    // else the last span; an empty track changes nothing.
    void seekLine(std::int32_t line);

    const std::string& ksname() const { return ksname_; }
    std::int32_t startLine() const { return startline_; }
    const std::shared_ptr<RKsData>& lines() const { return lines_; }
    const std::shared_ptr<TrackBuilder>& trackBuilder() const { return trackbuilder_; }
    dravel::fw::timeline::TlTrack* track() const { return track_; }
    ScenarioSpan* currentSpan() const { return curspan_; }
    std::int32_t spanTime() const { return spantime_; }
    std::int32_t page() const { return page_; }
    std::int32_t pageLine() const { return pageline_; }

    // Stand-in: the scenario play work plugs in here: its hook asks the flow
    // tracker whether a choice comes next and then replays the last page.
    // Set and run on the main thread only; empty until then.
    static void setLastPageReplayHook(LastPageReplayHook hook);

    // --- Tag registry and dispatch (KAGTagRegistry.cpp) ---------------------

    static void registerTag(const char* name, TagHandler handler);
    static void registerRevertTag(const char* name, TagHandler handler);
    // Hands one command to the track builder, as "undefined" when the
    // registry has no handler for its name.
    void dispatchTag(const char* name, KAGAttributeMap attributes, std::int32_t line);
    void applyFlagCommands(ScenarioSpan* from, ScenarioSpan* to, bool forward, bool direction);
    void replayFlagCommands(ScenarioSpan* from, ScenarioSpan* to, bool direction);
    void replayAllFlagCommands();
    static void logTag(const ScenarioData& data);
    static void logTagAttributes(const KAGAttributeMap& attributes);

    // The handler of the 28 tags that change nothing: complete at once.
    int tag_nop(KagExecContext* context, ScenarioData* data, int resumed);
    // The handler of every command the registry lacks: logs the written name
    // and the attributes.
    int tag_undefined(KagExecContext* context, ScenarioData* data, int resumed);
    // Stand-in: the stage and story tag handlers and the story-flag revert
    // handlers plug in here; until then every sharing group of a registry
    // has one placeholder that logs its tag and reports completion.
    template <int Group>
    int placeholderTag(KagExecContext* context, ScenarioData* data, int resumed);
    template <int Group>
    int placeholderRevertTag(KagExecContext* context, ScenarioData* data, int resumed);

private:
    void parseScript(const char* text);
    void parseLabelLine(const char* line, std::int32_t number);
    // `writtenAt`: the line the command is written on when it carries another
    // (a block's end marker); -1 when the same.
    void parseCommandLine(const char* line, std::int32_t number, std::int32_t writtenAt = -1);
    void finishTrack();
    void positionAtStart();

    std::shared_ptr<TrackBuilder> trackbuilder_;
    LoadedCallback onloaded_;
    std::shared_ptr<JumpInfo> jumpinfo_;
    std::int32_t startline_;
    std::string ksname_;
    std::shared_ptr<RKsData> lines_;
    std::int32_t spantime_ = 0;
    dravel::fw::timeline::TlTrack* track_ = nullptr;
    ScenarioSpan* curspan_ = nullptr;
    std::int32_t page_ = 0;
    std::int32_t pageline_ = 0;
};

} // namespace mirel::app::krkrz
