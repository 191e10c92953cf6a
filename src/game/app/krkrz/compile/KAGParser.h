#pragma once
// The compile room: a script's text becomes tags (the parser and its
// grammar), tags find their handlers and command types (the registry, built
// from the tag families' tables), and the track builder turns each tag into
// timeline spans and the states a jump replays, on the KAG service (its
// state manager, timeline builder, contexts and names: KAGService.h).
// Nothing here draws: it stands on the stage (the builder plans its layer
// states), and the text, the module and the tags sit above it. The
// scenario's play and jumps, which drive the module, are the module's
// (module/KagScenario_*.cpp).
//
// One loaded KAG script (`KagScenario`): its lines, the compiled track and
// the play position in it; and the byte tokenisers of the KAG tag language
// that the parser, the tag handlers and the text layer share.
//
// Units: KAGParser.cpp (scenario, lines, onLoaded) | KAGParser_grammar.cpp
// (tokens, attributes, text lines) | KAGTagRegistry.cpp (registries,
// dispatch, story-flag replays, tag log) | module/KagScenario_play.cpp
// (loading, the per-frame step, skipping) | module/KagScenario_jump.cpp
// (jumps, texts of the script, the call stack).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::timeline {
class TlTrack;
}
struct json_t;

namespace mirel::app::krkrz {

class TrackBuilder;
class ScenarioSpan;
class SubSchedule;
class KAGLayer;
class KagPetalPlugin;
class KagJinjaObject;
class JumpRequest;
class KAGService;
class KagHost;
namespace KagSound {
class StorySound;
}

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

    // The hook the `Kag` module installs with its flow tracker: when a
    // choice comes next it replays the last page. Set and run on the main
    // thread only; empty while no flow tracker exists.
    static void setLastPageReplayHook(LastPageReplayHook hook);

    // --- Play: loading, the per-frame step, skipping (KagScenario_play.cpp) --

    // Play states: 0 playing, 3 the synchronous replay of the last page.
    static constexpr std::int32_t kReplayingLastPage = 3;

    // Stores the name when given and the line when it is 0 or more or
    // kStartAtEnd, then reads the script: a loose file at once, else
    // through the loader with its script text.
    void load(const char* name, std::int32_t startLine);
    // True while the script is still loading; false once it is compiled.
    bool poll();
    // 0 while the script goes on, non-zero once it has ended; `jumping`
    // (may be null) tells whether a jump is in progress.
    std::int32_t update(bool* jumping);
    // Whether a wait of `wait` ms ends at once.
    bool isSkipping(std::int32_t wait, bool clickable);
    void setReadPosition(std::int32_t page, std::int32_t line, bool mark);
    // Runs every story-flag command, asks for a jump to the last line and
    // resets the backlog. 0.
    std::int32_t jumpToEnd();
    // The held-layer list of the stage transitions (KagScenario_held.cpp): a
    // layer a transition holds, or retires, until it ends.
    void addPendingCommand(std::shared_ptr<KAGLayer> layer);
    // Held layers become ordinary ones, retired ones finish (their next
    // update drops them); the list is emptied.
    void releaseHeldLayers();
    const std::vector<std::shared_ptr<KAGLayer>>& heldLayers() const { return heldlayers_; }

    bool skipMode() const { return skipmode_; }
    void setSkipMode(bool on) { skipmode_ = on; }
    bool skipNext() const { return skipnext_; }
    void setSkipNext(bool on) { skipnext_ = on; }
    bool skipCheck() const { return skipcheck_; }
    void setSkipCheck(bool on) { skipcheck_ = on; }
    std::int32_t warnState() const { return warnstate_; }
    // While set, `Kag::switchPause` and `Kag::switchAutoPlay` change nothing.
    bool switchLock() const { return switchlock_; }
    void setSwitchLock(bool on) { switchlock_ = on; }
    std::int32_t warnDialog() const { return warndialog_; }
    std::int32_t playState() const { return playstate_; }
    void setStaffRoll(bool on) { staffroll_ = on ? 1 : 0; }
    std::int32_t loadId() const { return loadid_; }
    // Demo mode: durations 950 and 3000 ms; the wait handlers set the marks.
    void setDemoMode(bool on);
    void setDemoMark(std::size_t which, std::int32_t mark) { demotimers_.marks[which & 1] = mark; }

    // --- Jumps, texts and the call stack (KagScenario_jump.cpp) ------------

    using JumpCursor = dravel::fw::timeline::TlCursorOf<ScenarioSpan>;

    // A cursor on `target`, moved back from a page span to the text run
    // before it; the backlog is brought up to the target.
    JumpCursor makeJumpCursor(ScenarioSpan* target);
    // Reverts or replays the story flags between the current span and
    // `target`, then makes and applies the jump.
    void seekToSpan(ScenarioSpan* target, std::int32_t* elapsed, std::function<void()> callback,
                    const dravel::fw::timeline::TlStateList* current);
    void makeJumpInfo(const JumpCursor& target, ScenarioSpan* limit, std::function<void()> callback,
                      const dravel::fw::timeline::TlStateList* current, std::int32_t* elapsed);
    void applyJumpInfo(std::shared_ptr<JumpInfo> info, std::int32_t* elapsed);
    const std::shared_ptr<JumpInfo>& jumpInfo() const { return jumpinfo_; }
    // Ends the jump being carried out where it stands, so its request finishes.
    void dropJumpInfo() { jumpinfo_.reset(); }
    void replayLastPage();
    // The script has reached its end: no span is current any more.
    void markEnded() { curspan_ = nullptr; }
    // Up to three "text" attributes of the last text runs, last first.
    void collectLastTexts(std::vector<std::string>& texts) const;
    void findCurrentText(std::string& text) const;
    // The `Kag` module's return points (`Kag::pendingScenarios`) as
    // [{"file", "line"}], bottom first; a new reference.
    static json_t* saveCallStack();
    // Appends the entries of the array as return points; elements that are
    // not objects with a "file" string are skipped.
    static void restoreCallStack(const json_t* stack);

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

    // The handler of the 28 tags that change nothing: complete at once
    // (KAGNoOpTags.cpp).
    int tag_nop(KagExecContext* context, ScenarioData* data, int resumed);
    // The handler of every command the registry lacks: logs the written name
    // at error level and the attributes (KAGStageTags_layers.cpp).
    int tag_undefined(KagExecContext* context, ScenarioData* data, int resumed);

    // Stage tags: layer options and waits (KAGStageTags_layers.cpp), pictures
    // and fade-ins (KAGStageTags_image.cpp).
    int tag_layopt(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_initabsolute(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wait(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_image(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_imageex(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_fadein(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_fadein4demo(KagExecContext* context, ScenarioData* data, int elapsed);
    // Background and letterbox tags (KAGStageTags_background.cpp): each
    // inserts the commands that do its work and returns 1.
    int tag_bg(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_black(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_white(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_cinesco(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_cinesco_off(KagExecContext* context, ScenarioData* data, int elapsed);
    // The layer hidden and given an opaque black picture of the screen's
    // size; left as it was when no pixel buffer can be had.
    static void setLayerBlackScreen(const std::shared_ptr<KAGLayer>& layer);
    // Transition presets (KAGStageTags_presets.cpp): cover, hold and reveal
    // inserted behind the tag; every handler returns 1.
    int tag_i2i(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2iT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2i_fast(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2i_fastT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2o(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2oT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2o_curtain(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2o_fast(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_i2o_fastT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_a2a(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_a2aT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_a2a_fast(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_a2a_fastT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_turnaround(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_pasttime(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_pasttime_long(KagExecContext* context, ScenarioData* data, int elapsed);
    // The presets' sequences; times in ms. `elapsed` is the preset's own, for
    // the text-window call's log line.
    void queueI2iSequence(KagExecContext* context, ScenarioData* data, int elapsed, std::int32_t coverTime,
                          std::int32_t holdTime, std::int32_t revealTime);
    void queueI2oFastSequence(KagExecContext* context, ScenarioData* data, int elapsed);
    void queuePastTimeSequence(KagExecContext* context, ScenarioData* data, int elapsed, const char* coverTime,
                               const char* holdTime, bool isLong);
    // Text and page tags: a line's runs and inline tags, a run and the
    // two-line inset (KAGStoryTags_text.cpp); page and line waits, line
    // breaks and labels (KAGStoryTags_page.cpp); the staff roll
    // (KAGStoryTags_staffroll.cpp).
    int tag__parseText(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__text(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_doublecolumn(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_p(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_pg(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_pgnl(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_l(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_lr(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_r(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_nr(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__label(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_showstaffrole(KagExecContext* context, ScenarioData* data, int elapsed);
    // The page wait of "p" (false, false), "pg" and "pgtg" (true, false) and
    // "pgnl" (true, true unless on the way to a jump target).
    int waitPage(KagExecContext* context, ScenarioData* data, int elapsed, bool clearPage, bool markRead);
    bool demoMode() const { return demotimers_.on; }
    // Fast mode, rewinding, run-to-next-label, end requested, or a page-skip
    // request: waits end at once and text shows whole.
    bool hurryState() const;
    // Every label clears it.
    bool runToNextLabel() const { return runtonextlabel_; }
    void setRunToNextLabel(bool on) { runtonextlabel_ = on; }
    bool endRequested() const { return endrequested_; }
    void setEndRequested(bool on) { endrequested_ = on; }
    // 0 idle, 1 while the roll plays, 2 once the route's marks are stored.
    std::int32_t staffRollState() const { return staffroll_; }
    // Text-window and page transition tags (KAGStoryTags_transition.cpp):
    // "trans" waits for the text window and the rule picture, not for the
    // transition, which "transex", "transex_w" and "wt" wait for.
    int tag_texton(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_textoff(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_trans(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_transex(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_transex_w(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wt(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_flushover(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_blackout(KagExecContext* context, ScenarioData* data, int elapsed);
    // Music tags (KAGStoryTags_music.cpp): "play" and "xchgbgm" wait for
    // the new piece's data (up to the sound load time-out); the others act
    // on every piece at once and return 1.
    int tag_play(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_xchgbgm(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_fadebgm(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_playstop(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_playpause(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_playresume(KagExecContext* context, ScenarioData* data, int elapsed);
    // The hidden layer a picture tag loads into until the picture is there;
    // empty when no load is pending.
    const std::shared_ptr<KAGLayer>& loadingLayer() const { return loadinglayer_; }
    void setLoadingLayer(std::shared_ptr<KAGLayer> layer) { loadinglayer_ = std::move(layer); }
    // --- Buttons, links, movies, date titles and the say helpers ------------
    // (KAGStageTags_buttons.cpp, Kag_buttons.cpp,
    // KAGStageTags_movie.cpp, KAGStageTags_dateTitle.cpp, KAGSayHelpers.cpp)

    // What a button release hands on; 0 keeps "s" waiting, a negative result
    // refuses the click, a positive one lets "s" jump.
    using ClickCallback = std::function<std::int32_t(const std::shared_ptr<KAGLayer>& button)>;
    struct RecentVoice {
        std::int32_t page = 0;
        std::string voice;
    };
    // The list never grows past this many entries.
    static constexpr std::size_t kMaxRecentVoices = 101;

    // A button `button_<counter>` on the back page showing `graphic` cut into
    // `frameCount` frames; empty while the picture loads (bit 0 of the
    // context's flags is set then). `data` may be null.
    std::shared_ptr<KAGLayer> createButton(KagExecContext* context, std::int32_t x, std::int32_t y, const char* graphic,
                                           const char* target, const char* data, std::int32_t frameCount);
    // The span of label `label` (one leading '*' removed) becomes current;
    // false when the track has no such label.
    bool findLabelSpan(std::string_view label);
    // The span after the label's span becomes current; the caller removes
    // the '*'.
    bool jumpToLabelSpan(std::string_view label);
    // A pointer release at (x, y), each 0 to 1 across the screen.
    void clickButtonAt(float x, float y);
    // The reader's "go on" (a click anywhere, a decide key or button) while
    // "s" waits: the button the pointer or focus rests on, else the first
    // visible one with a label, counts as released. False when nothing
    // waits on a button or no button can take it.
    bool decideWaitingButton();
    // The speaker's window picture "twj_<name>" on the text window; false
    // while it loads (bit 0 of the context's flags is set then).
    bool setSpeakerWindowImage(KagExecContext* context, std::string_view name);
    void pushRecentVoice(std::string voice);

    std::int32_t locateX() const { return locatex_; }
    std::int32_t locateY() const { return locatey_; }
    std::uint32_t buttonCounter() const { return buttoncounter_; }
    const std::string& targetLabel() const { return targetlabel_; }
    const std::shared_ptr<KAGLayer>& pressedButton() const { return pressedbutton_; }
    ScenarioSpan* savedSpan() const { return savedspan_; }
    std::int32_t dateTitleStep() const { return datetitlestep_; }
    std::int32_t saveWarningSelect() const { return savewarnselect_; }
    // When set, "date_title" offers no save warning.
    void setSkipWarning(bool on) { skipwarning_ = on ? 1 : 0; }
    // Tested by the timeline step before its span loop; "_date_title"
    // clears it.
    bool timelineFlag() const { return timelineflag_ != 0; }
    void setTimelineFlag(bool on) { timelineflag_ = on ? 1 : 0; }
    std::int32_t movieWaitState() const { return moviewaitstate_; }
    // 1 from the start of a movie's playback to its end.
    bool movieShown() const { return movieshown_ != 0; }
    const std::list<RecentVoice>& recentVoices() const { return recentvoices_; }
    // The "se" tag's sound being prepared (empty between commands) and its
    // step (0, or 1 while it waits for the data).
    const std::shared_ptr<KagSound::StorySound>& seObject() const { return seobject_; }

    int tag_button(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_locate(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_s(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_link(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_touchimages(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_playmovie(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wv(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_cm(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_date_title(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__date_title(KagExecContext* context, ScenarioData* data, int elapsed);
    // Defocus, download and falldown (KAGStageTags_effects.cpp): "defocus"
    // waits for its picture and then for every running defocus, "wfalldown"
    // on the scenario clock for every falling layer; the others return 1.
    int tag_defocus(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_download(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_falldown(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wfalldown(KagExecContext* context, ScenarioData* data, int elapsed);
    // Display-mode tags (KAGStageTags_display.cpp): "setframebufmode" waits
    // until the game pass has applied its mode, "sys_crossfadein" until the
    // system cross-fade has faded out; the others return 1.
    int tag_fixedframemode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setmirelmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setondrelmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setblendmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setframebufmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_sys_crossfadein(KagExecContext* context, ScenarioData* data, int elapsed);
    // Flash and flicker (KAGStageTags_flash.cpp): the pulses and fades run
    // until their time is over; "flicker" inserts "flushcombo" commands and
    // returns 1.
    int tag_flushcombo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_flushin(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_flushout(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_flicker(KagExecContext* context, ScenarioData* data, int elapsed);
    // Haze and heart tone (KAGStageTags_haze.cpp): "whaze" waits while any
    // haze runs, "whearttone" while any heart tone beats; the others act
    // at once or insert the commands that do the work, and return 1.
    int tag_haze(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__haze(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_stophaze(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_clearhaze(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_whaze(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_haze_back(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_hazeTrans(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_retainHaze(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_hearttone(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_whearttone(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_hearttonecombo(KagExecContext* context, ScenarioData* data, int elapsed);
    // Colour conditions (KAGStageTags_colour.cpp): each handler names its
    // condition and runs the shared worker once, at elapsed 0; all return 1.
    int tag_nega(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_monocro(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_red(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_greenT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_blue(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_sepia(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_darken(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_darkenoff(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_contrast(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_contrastoff(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setcondition(KagExecContext* context, ScenarioData* data, int elapsed);
    int applyColorCondition(KagExecContext* context, ScenarioData* data, int elapsed);
    int runColorTag(KagExecContext* context, ScenarioData* data, int elapsed, const char* condition);
    // The back base picture reloaded in place, then a transition of the base
    // layer (800 ms without "time"); KAGStoryTags_layerSet.cpp.
    int tag_redraw(KagExecContext* context, ScenarioData* data, int elapsed);
    // Text style tags (KAGStoryTags_style.cpp): colour, edge and italics,
    // ruby, character size and its reset, the text speed. Each acts on the
    // current text layer (nothing without one) and returns 1.
    int tag_font(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_ruby(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_quad(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_large(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_small(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_mini(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_rf(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_delay(KagExecContext* context, ScenarioData* data, int elapsed);
    // Special glyph tags (KAGStoryTags_glyphs.cpp): stretched dashes and
    // blocks, the "wacky" glyphs, and one handler per fixed glyph. Each puts
    // its glyph into the current text layer (nothing without one) and
    // returns 1.
    int tag_line(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_block(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wacky(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_velqa(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_ombrik(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_pemmul(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_draviq(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_sutren(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_heart(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_humming(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_arrowright(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_aacute(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_szlig(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_XAuml(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_XOuml(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_XUuml(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_auml(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_ouml(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_uuml(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_szligck(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_aumlck(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_oumlck(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_uumlck(KagExecContext* context, ScenarioData* data, int elapsed);
    // Dash and spline move tags (KAGStageTags_dash.cpp,
    // KAGStageTags_spline.cpp): "dash_init" and "_splinemove" wait for their
    // picture and the text window, "dash_init" also for its "wait"; "wdash"
    // and "wsplinemove" wait while a dash or move runs; the others insert
    // the commands that do the work, or act at once, and return 1.
    int tag_dash(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_dash_init(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wdash(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_stopdash(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_dashcombo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_splinemove(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__splinemove(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wsplinemove(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_splinemovecombo(KagExecContext* context, ScenarioData* data, int elapsed);
    // What "dash_init" reads of its attributes (KAGStageTags_dash.cpp).
    struct DashOptions;
    using DashStart =
        std::function<void(const std::shared_ptr<KAGLayer>& target, std::vector<std::shared_ptr<KAGLayer>> companions)>;
    // Chooses the dash's target and companions (from the pending picture,
    // the layer showing the storage, or the named or base layer) and hands
    // them to `start`; 0 while the pending picture still loads, else 1.
    int startDashOnTarget(KAGService& service, const DashOptions& options, const DashStart& start);
    // Sound-effect and voice tags (KAGStoryTags_se.cpp, KAGStoryTags_voice.cpp):
    // "se" waits for its data only with nowait false and no loop, "say" for
    // its voice's data (in shrine mode first for the speaker's picture),
    // "wsay" while a voice is heard; the others return 1.
    int tag_se(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_seloop(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_sestop(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_fadese(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_say(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wsay(KagExecContext* context, ScenarioData* data, int elapsed);
    // Layer set tags (KAGStoryTags_rep.cpp, KAGStoryTags_layerSet.cpp):
    // "fillcolor" waits (uncharged) while its base layer's picture loads in
    // `loadinglayer_`; the others insert the commands that do the work, or
    // act at once, and return 1. "redraw" is declared with the colour tags.
    int tag_rep(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_ldall(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_backlay(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_fillcolor(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_superpose(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_superpose_off(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_cl_fadein(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_visibleframe(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_invisibleframe(KagExecContext* context, ScenarioData* data, int elapsed);
    // Character layer tags (KAGStoryTags_chara.cpp): "ld_notrans" waits
    // while its picture loads, keeping the layer in `pendingCharaLayer_`;
    // the others insert "ld_notrans" or "cl_notrans" (and a "transex_w")
    // behind themselves and return 1.
    int tag_ld_notrans(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_ld(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_ld_auto(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_fg(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_cl_notrans(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_cl(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_clfg(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_chgfg(KagExecContext* context, ScenarioData* data, int elapsed);
    // The layer whose picture a waiting layer tag works on; empty otherwise.
    const std::shared_ptr<KAGLayer>& pendingCharaLayer() const { return pendingCharaLayer_; }
    // Quake and shock tags (KAGStoryTags_quake.cpp): "wq" waits while a
    // screen quake runs (in the play modes), "wshock" while a shock runs; the
    // others return 1. Mover tags (KAGStoryTags_movers.cpp): "_move" waits
    // while the picture it loads arrives, "wm" until the first of the movers
    // running at its start ends; the others return 1.
    int tag_quake(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wq(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_stopquake(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_lquake(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_stoplquake(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_shock(KagExecContext* context, ScenarioData* data, int elapsed);
    // The registry keeps "shockT" a handler of its own; it shocks alike.
    int tag_shockT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wshock(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_locktextshowing(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_move(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__move(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wm(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_loopmove(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_stopmove(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_movefg(KagExecContext* context, ScenarioData* data, int elapsed);

    // System mode tags (KAGStoryTags_modes.cpp): the demo mode, the drawing,
    // picture and music switches, achievements and the layer look-up. None
    // waits; each returns 1.
    int tag_demomode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_demomode_off(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setwipemode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_tvnlv2cond(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setantiquakemode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setnocameraresetmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setnopictureopenmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setbgmnonstopmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_texturemag(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_setignorecinescoautofitmode(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_clickskip(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_unlockachievement(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_find(KagExecContext* context, ScenarioData* data, int elapsed);
    // Demo mode off with what it set: the demo save-block bit and the current
    // text layer's fixed text speed. The wait lengths stay.
    void leaveDemoMode();

    // Screen-effect tags (KAGStoryTags_effects.cpp, KAGStoryTags_slides.cpp)
    // and the petal effect's tags (KAGStoryTags_petal.cpp). The slides, the
    // TV-off family and "petalinit" wait; the others return 1.
    int tag_noise(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_noise_onceT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_noise_back(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_noise_noback(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_noise_off(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_stopnoise(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_prick(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_smudge(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_smudge2(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_smudgeoff(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__smudgeoff(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_slideopencombo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_slideopen(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_slideclosecombo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_tvoffcomboT(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_fold(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_broaden(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wfold(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_foldcombo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_broadencombo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_petalinit(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_petaluninit(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_petalopt(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_petal_changeopacity(KagExecContext* context, ScenarioData* data, int elapsed);
    // The stage blur of "smudge" (variant 0) and "smudge2" (1). Returns 1.
    int startSmudge(KagExecContext* context, const KAGAttributeMap& attributes, std::int32_t variant);
    // TV off (mode 0), fold (1) or broaden (2) on the picture the tag names:
    // 0 while it loads, else 1.
    int startTVOffEffect(KagExecContext* context, std::int32_t mode, const KAGAttributeMap& attributes, int elapsed);
    // The running petal effect; empty when off.
    const std::shared_ptr<KagPetalPlugin>& petalPlugin() const { return petalPlugin_; }

    // Call, return and jump tags (KAGStoryTags_flow.cpp): "call" waits (0)
    // while the called file loads and gives 2 once it is the current
    // scenario, 1 when ignored; "return" waits while its autosave request is
    // outstanding, then gives the file end's result (0, 1 or 2); "jump"
    // makes a label of this file current and gives 1.
    int tag_call(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_return(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_jump(KagExecContext* context, ScenarioData* data, int elapsed);
    // Story-flag tags (KAGStoryTags_flags.cpp, KAGStoryTags_flagsOther.cpp):
    // what the reader has learnt of the companions, weapons, pictures,
    // flowchart nodes and the route. The revert_ handlers are the quiet
    // second handlers a backward jump runs: per-play state only, no notice.
    // Every one returns 1.
    int tag_encountTalvek(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_canSeeStatusMenu(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_knowPatronName(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_unknownpatron(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_knowHiddenName(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_useSkill(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_useSpecial(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_useWeapon(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_changePatronZadizu(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_changepatronyunn(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_changePatronPelora(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_changeRiveziPatronZadizu(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_selectroute(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_displayedon(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_openflowchart(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_encountTalvek(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_canSeeStatusMenu(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_knowPatronName(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_unknownpatron(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_knowHiddenName(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_useSkill(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_useSpecial(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_useWeapon(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_changePatronZadizu(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_changePatronPelora(KagExecContext* context, ScenarioData* data, int elapsed);
    int revert_changeRiveziPatronZadizu(KagExecContext* context, ScenarioData* data, int elapsed);

    // The bonus corner and its talk tags (KAGStoryTags_corner.cpp,
    // KAGStoryTags_cornerEntrance.cpp, KAGStoryTags_talk.cpp):
    // "approachBrummelCorner" inserts the offer, "_approach" asks, stamps
    // and plays the entrance, "brummel_start"/"brummel_end" switch the
    // window layout, the talk tags the window background per speaker and
    // "brummelspecial" fades the corner out in one second.
    int tag_approachBrummelCorner(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__approach(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_brummel_start(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_brummel_end(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_talkHestra(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_talkTovra(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_talkDaltu(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_talkPembry(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_talkYunn(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_talkSorvik(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_talkUnknown(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_brummelspecial(KagExecContext* context, ScenarioData* data, int elapsed);
    // Window background `index`, then waits (uncharged) on the window image:
    // 1 once it has loaded.
    int showTalkWindow(KagExecContext* context, std::int32_t index);
    // The continue question and the jump to the continue position: 1 when
    // finished.
    int askContinue(KagHost& host);
    // Bonus-corner steps.
    static constexpr std::int32_t kCornerAsk = 0;
    static constexpr std::int32_t kCornerAnswer = 1;
    static constexpr std::int32_t kCornerContinue = 2;
    static constexpr std::int32_t kCornerEnter = 10;
    std::int32_t cornerStep() const { return cornerstep_; }
    std::int32_t cornerDialog() const { return cornerdialog_; }
    // Interlude tags (KAGStoryTags_interlude.cpp): "interlude_start" and
    // "interlude_end" switch the text window's layout and return 1; the
    // intertitle tags walk the interlude step (0 start, 1 cover shown, 2
    // title coming in, 3 finishing early, 4 waiting for the title's end, 5
    // closing) and return 0 until their steps are done. "wave" and "waveT"
    // (KAGStoryTags_wave.cpp) insert a backlay and a wave transition.
    int tag_interlude_start(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_interlude_end(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_interlude_in(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag__interlude_in(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_interlude_out(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_wave(KagExecContext* context, ScenarioData* data, int elapsed);
    std::int32_t interludeStep() const { return interludestep_; }
    // Set between "interlude_start" and "interlude_end".
    bool inInterlude() const { return interludeflag_ != 0; }

    // The shrine minigame (KAGShrineTags.cpp): its object lives from
    // "loadjinja" to "releasejinja". "loadjinja", "showmoneyinfo" and
    // "jinjabutton" return 0 while their data or pictures load; the others 1.
    const std::shared_ptr<KagJinjaObject>& jinjaObject() const { return jinjaObject_; }
    int tag_loadjinja(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_releasejinja(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_initjinja(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_jinja_start(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_showmoneyinfo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_updatemoneyinfo(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_resetjinjatext(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_jinjabgimage(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_jinjabutton(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_knowJinjaInfo(KagExecContext* context, ScenarioData* data, int elapsed);
    // The fortune slips (KAGShrineTags_fortune.cpp) and the votive-plaque
    // menu (KAGShrineTags_ema.cpp); 0 while a picture loads or a mover or
    // the menu is still busy.
    int tag_draw_omikuji(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_move_omikuji(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_draw_fortune(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_omikuji_comment(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_draw_omikuji_result(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_omikuji_end(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_showemabg(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_showemamenu(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_showemaimages(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_showemacomment(KagExecContext* context, ScenarioData* data, int elapsed);
    int tag_ema_end(KagExecContext* context, ScenarioData* data, int elapsed);

    // Stand-in: the revert of "selectroute" (KAGStoryTags_flagsOther.cpp)
    // has no handler yet; its placeholder logs the tag and completes.
    template <int Group>
    int placeholderRevertTag(KagExecContext* context, ScenarioData* data, int resumed);

private:
    // dispatchTag with the name's registry entry already looked up.
    void dispatchCommand(const KagCommand& command, std::string_view name, KAGAttributeMap attributes,
                         std::int32_t line);
    void parseScript(const char* text);
    void parseLabelLine(const char* line, std::int32_t number, const KagCommand& command);
    // `writtenAt`: the line the command is written on when it carries another
    // (a block's end marker); -1 when the same.
    void parseCommandLine(const char* line, std::int32_t number, std::int32_t writtenAt = -1);
    void finishTrack();
    void positionAtStart();

    // Play (KagScenario_play.cpp).
    std::int32_t runSpans(bool* jumping);
    // Logs, once a scenario, that a frame ran into kMaxSpansPerFrame.
    void warnFrameBudget();
    // Drives the pending request once; true when it finished (and was
    // cleared), so that a new schedule starts for the current span.
    bool driveJumpRequest(const std::shared_ptr<JumpRequest>& request, std::int32_t& elapsed);
    // Polls the pending request's wait step after a span; true when the wait
    // is over, which ends the step for this frame.
    bool pollJumpWaitStep();
    std::int32_t executeCurrentSpan(std::int32_t elapsed, bool requestStarted);
    bool decideSkipOffer() const;
    void openSkipDialog();
    std::int32_t pollSkipDialog();
    std::int32_t warnOpenSave();
    std::int32_t pollSaveDialog();
    void closeDialog();

    // The service installed when the scenario was made: its compiles and
    // jumps work on it.
    KAGService& stage_;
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

    // Play state (KagScenario_play.cpp, KagScenario_jump.cpp).
    struct DemoTimers {
        std::int32_t durations[2] = {0, 0};
        std::int32_t marks[2] = {0, 0};
        bool on = false;
    };
    std::int32_t loadid_ = 0;
    std::int32_t playstate_ = 0;
    std::shared_ptr<SubSchedule> schedule_;
    const ScenarioSpan* schedulespan_ = nullptr;
    std::vector<std::shared_ptr<KAGLayer>> heldlayers_;
    std::shared_ptr<KAGLayer> loadinglayer_;
    // Character layer tags: the layer "ld_notrans" waits on.
    std::shared_ptr<KAGLayer> pendingCharaLayer_;
    // "trans": the hidden layer its rule picture loads into, from its first
    // call until the transition starts.
    std::shared_ptr<KAGLayer> rulelayer_;
    // What the image tag's condition said when its loading layer was made:
    // the picture is a background.
    bool loadingbackground_ = false;
    std::int32_t staffroll_ = 0;
    std::int32_t autowaitstart_ = 0;
    // Text and page tags: two parts of the hurry state.
    bool runtonextlabel_ = false;
    bool endrequested_ = false;
    bool skipmode_ = false;
    bool skipnext_ = false;
    std::int32_t warndialog_ = 0;
    bool skipcheck_ = true;
    std::int32_t warnstate_ = -1;
    bool switchlock_ = false;
    std::int32_t stepcount_ = 0;
    std::int32_t stepcount_seen_ = 0;
    bool frameBudgetWarned_ = false;
    DemoTimers demotimers_;
    // "sys_crossfadein": the clock at its first call, 0 between cross-fades.
    std::int32_t crossfadestart_ = 0;

    // Buttons, links, movies, date titles, recent voices.
    // Date title step 0: whether to offer a save first.
    void offerDateSave(KagHost& host);
    std::int32_t locatex_ = 0;
    std::int32_t locatey_ = 0;
    std::uint32_t buttoncounter_ = 0;
    std::string targetlabel_;
    ClickCallback clickcallback_;
    std::shared_ptr<KAGLayer> pressedbutton_;
    ScenarioSpan* savedspan_ = nullptr;
    std::int32_t datetitlestep_ = 0;
    std::int32_t savewarnselect_ = 0;
    std::uint8_t skipwarning_ = 0;
    std::uint8_t timelineflag_ = 0;
    std::int32_t moviewaitstate_ = 0;
    std::uint8_t movieopened_ = 0;
    std::uint8_t movieshown_ = 0;
    std::uint8_t savedtextvisible_ = 0;
    std::list<RecentVoice> recentvoices_;
    std::shared_ptr<KagSound::StorySound> seobject_;
    std::int32_t sestep_ = 0;
    // "wm": the non-looping movers counted when its wait began; -1 outside.
    std::int32_t moverWaitCount_ = -1;
    // The petal effect while it runs.
    std::shared_ptr<KagPetalPlugin> petalPlugin_;
    std::shared_ptr<KagJinjaObject> jinjaObject_;

    // The bonus corner: its step, the open select or dialog (0 none, shared
    // with the continue question), the first-visit flag, the layer a talk
    // tag waits on, and whether "brummelspecial" has started its fade.
    void enterCorner(KagExecContext* context, const ScenarioData& data, std::int32_t elapsed);
    void moveToCornerReturn();
    std::int32_t cornerstep_ = kCornerAsk;
    std::int32_t cornerdialog_ = 0;
    bool cornerfirstvisit_ = false;
    std::shared_ptr<KAGLayer> talklayer_;
    bool cornerfading_ = false;
    // Interludes. Steps 2 and 3 of "interlude_in" and "interlude_out": wait
    // for the full title, then insert the black-out and "_interlude_in".
    int awaitIntertitle(KagExecContext* context, ScenarioData* data);
    // The intertitle tags' step and the interlude flag.
    std::int32_t interludestep_ = 0;
    std::uint8_t interludeflag_ = 0;
};

} // namespace mirel::app::krkrz
