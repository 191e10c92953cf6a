// The text tags: a script line expanded into its runs and inline tags, a
// text run and its wait, and the two-line inset "doublecolumn"; with the
// helpers the page and staff-roll tags share.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGSayHelpers.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kTextTagLogSource = "KAGParserTagMirel";
constexpr std::int32_t kTextTagInfoLevel = 200;
constexpr std::int32_t kTextTagErrorLevel = 400;
constexpr const char* kUndefinedStoryTag = "undefined";
constexpr char16_t kInsetDash = 0x2014;

// Tags that a still appearing text run flows into: the run finishes
// without waiting for its glyphs when the next span holds one of them (or a
// tag whose name begins with "line").
constexpr std::array<std::string_view, 23> kFlowOnTags = {
    "ruby",    "block",  "wacky",  "velqa",  "ombrik",  "pemmul",     "draviq", "sutren",
    "heart",   "szlig",  "XAuml",  "XOuml",  "XUuml",   "auml",       "ouml",   "uuml",
    "szligck", "aumlck", "oumlck", "uumlck", "humming", "arrowright", "aacute",
};

// Apart from the "line" prefix the names must match whole: "ruby" and "line2" flow on, "ruby2"
// does not.
bool textFlowsInto(std::string_view name)
{
    if (name.starts_with("line")) {
        return true;
    }
    for (const std::string_view tag : kFlowOnTags) {
        if (tag == name) {
            return true;
        }
    }
    return false;
}

// Inserts each command behind the previous one, the first behind the
// running command; a name the registry lacks becomes "undefined", as in a
// script line.
class TextLineInserter {
public:
    // Dereferences the host and its cursor unchecked, so the caller must have made sure that there
    // is a host, as tag__parseText does.
    explicit TextLineInserter(KagExecContext& context) : context_(context), at_(std::next(context.host->cursor())) {}

    // The position is taken anew from the iterator each insertion returns, one step past the new
    // command. Inserting a and then b therefore gives running command, a, b.
    void insert(const std::string& name, KAGAttributeMap attributes)
    {
        if (findTagHandler(kagTagMap(), name) == nullptr) {
            // The original name is kept as an attribute, since the command itself is now called
            // "undefined". It must be stored before the attributes are moved away.
            attributes.insert_or_assign("__undefined_tag__", name);
            at_ = std::next(context_.insertCommand(at_, ScenarioData(kUndefinedStoryTag, std::move(attributes))));
            return;
        }
        at_ = std::next(context_.insertCommand(at_, ScenarioData(name, std::move(attributes))));
    }

private:
    KagExecContext& context_;
    KagExecContext::CommandList::iterator at_;
};

// One side of a two-line inset: its runs, a stretched em dash for each dash
// group, then a line break that does not stay on the line.
void setInsetLine(KAGTextLayer& layer, const KagExecContext* context, std::string_view text)
{
    std::vector<DashSegment> segments;
    splitAtDashes(segments, text);
    for (const DashSegment& segment : segments) {
        // A segment may hold text, dashes or both, and its text goes first. A group of three
        // dashes puts a single character with the count 3, not three characters.
        if (!segment.text.empty()) {
            Kag::appendText(segment.text, context);
        }
        if (segment.dashes > 0) {
            layer.putChar(KAGTextLayer::hostOf(context), kInsetDash, segment.dashes);
        }
    }
    // With noWrap set the line gets no break of its own.
    if (!layer.layout().noWrap) {
        layer.breakLine(KAGTextLayer::hostOf(context).span, false, false);
    }
}

} // namespace

// Without a context or a host the answer is no, so callers need not check for null first.
bool onWayToJumpTarget(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr && context->host->skipping();
}

// Saves the layer state unless "ishead" reads as 0. tag__parseText writes "1" or "0" for its runs;
// a text command without the attribute counts as a head and saves too.
void backUpUnlessContinued(const ScenarioData& data)
{
    const char* head = findAttribute(data.attributes(), "ishead");
    if (head == nullptr || readDecimal(head) != 0) {
        Kag::saveTextLayerState();
    }
}

// Returns null after logging when the key is missing, so each caller has to decide how to go on.
// The log shows "?" when the command carries no line number.
const char* requiredAttribute(const ScenarioData& data, const char* key)
{
    const char* value = findAttribute(data.attributes(), key);
    if (value == nullptr) {
        // A script typo must not end the player: the tag goes on without it.
        const char* line = findAttribute(data.attributes(), "__line__");
        kagLogV(kTextTagErrorLevel, kTextTagLogSource, __LINE__, "invalid map<K, T> key: [%s] \"%s\" (line %s)",
                data.name.c_str(), key, line != nullptr ? line : "?");
    }
    return value;
}

// Reads the number after "page" much as strtol would: leading blanks, one sign, then digits up to
// the first other character. "page12" gives 12, "page -3x" gives -3, and "pagex" or a label with
// another prefix gives 0.
std::int32_t pageNumberOfLabel(std::string_view label)
{
    constexpr std::string_view kPrefix = "page";
    if (!label.starts_with(kPrefix)) {
        return 0;
    }
    std::string_view rest = label.substr(kPrefix.size());
    while (!rest.empty() && (rest.front() == ' ' || (rest.front() >= '\t' && rest.front() <= '\r'))) {
        rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (const char digit : rest) {
        if (digit < '0' || digit > '9') {
            break;
        }
        // The cap is one above INT32_MAX, which is just the size of INT32_MIN. However many digits
        // follow, the product stays far inside 64 bits, and "page-2147483648" still comes out
        // exact; the same number without the sign is clamped to 2147483647 below.
        value = std::min<std::int64_t>(value * 10 + (digit - '0'), std::int64_t{INT32_MAX} + 1);
    }
    // The loop does not consume the digits, so the front of the rest still shows whether there was
    // one at all.
    if (rest.empty() || rest.front() < '0' || rest.front() > '9') {
        return 0;
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Decides whether a text command may complete. The window must be shown first, then one of these
// ends the wait: all glyphs are out, the text is skipped, or the next command continues the run.
// Both text tags ask it on every call.
bool textRunMayFinish(KagScenario& scenario, KagExecContext* context, std::int32_t elapsed)
{
    // Tested before anything else, so even skipped text waits until the window reports that it is
    // shown.
    if (Kag::showTextWindow(onWayToJumpTarget(context)) == 0) {
        return false;
    }
    if (!Kag::isTextStillAppearing()) {
        return true;
    }
    // On the way to a jump target the text shows whole, as every wait ends.
    if (onWayToJumpTarget(context) || (!scenario.demoMode() && scenario.isSkipping(elapsed, false)) ||
        Kag::reverseMode()) {
        Kag::showAllTextAtOnce();
        return true;
    }
    // The first call never flows on into the next tag, so a run that is still appearing gets at
    // least one more call. The null checks guard the span lookup below.
    if (elapsed == 0 || context == nullptr || context->host == nullptr || context->host->span() == nullptr) {
        return false;
    }
    // Here the glyphs are not forced out: with a "ruby" next, the run completes while its text is
    // still appearing. The last span has no successor and waits for its glyphs.
    const ScenarioSpan* next = context->host->span()->nextSpan();
    return next != nullptr && next->data() != nullptr && textFlowsInto(next->data()->name);
}

int KagScenario::tag__parseText(KagExecContext* context, ScenarioData* data, int)
{
    const char* text = findAttribute(data->attributes(), "text");
    if (text == nullptr || context == nullptr || context->host == nullptr) {
        return 1;
    }
    // Both callbacks feed the same inserter, so runs and inline tags stand behind this command in
    // the order the parser delivers them. They run as commands of their own after this one has
    // completed.
    TextLineInserter inserter(*context);
    parseTextLine(
        text,
        [&](const std::string& run, bool isHead) {
            KAGAttributeMap attributes;
            attributes.insert_or_assign("text", run);
            attributes.insert_or_assign("ishead", isHead ? "1" : "0");
            inserter.insert("_text", std::move(attributes));
        },
        [&](const std::string& name, const KAGAttributeMap& attributes) { inserter.insert(name, attributes); });
    return 1;
}

int KagScenario::tag__text(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // The work that must happen once hangs on an elapsed time of 0; a second call with 0 would
    // append the text again. The state is saved before the run is appended, so the saved state
    // does not contain it.
    if (elapsed == 0) {
        logTag(*data);
        backUpUnlessContinued(*data);
        if (const char* text = findAttribute(data->attributes(), "text")) {
            Kag::appendText(text, context);
            const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
            if (context != nullptr && layer != nullptr) {
                // The run's display time is charged to the context, which takes a layer to compute
                // it.
                context->consumeTime(layer->computeDisplayTime(text));
            }
        }
        // Wait state left by an earlier command is cleared, so that auto mode and skipping start
        // anew for this run.
        autowaitstart_ = 0;
        Kag::setAutoWaitTime(kTextAutoDelay);
        skipnext_ = false;
    }
    if (!textRunMayFinish(*this, context, elapsed)) {
        return 0;
    }
    // A skip request of 2 is used up by the run that completes; other values stay for the commands
    // after it.
    if (Kag::skipRequest() == 2) {
        Kag::setSkipRequest(0);
    }
    if (context != nullptr && context->host != nullptr) {
        const SubSchedule& host = *context->host;
        // The elapsed total is the span's duration less what remains of it. The line reads -1 when
        // the host has no span.
        kagLogV(kTextTagInfoLevel, kTextTagLogSource, __LINE__, "(%d) text total elapsed = %d",
                host.span() != nullptr ? host.span()->line() : -1,
                static_cast<int>(host.duration() - host.remaining()));
    }
    return 1;
}

// Puts both lines on the first call, then waits like a text run. Without a layer it completes at
// once and neither saves the state nor touches the backlog.
int KagScenario::tag_doublecolumn(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 1;
    }
    if (elapsed == 0) {
        logTag(*data);
        Kag::saveTextLayerState();
        // A replay of the last page leaves the backlog as it is, so the page is not entered from
        // the timeline again.
        if (playstate_ != kReplayingLastPage) {
            if (auto* backlog = KagBacklog::installed()) {
                backlog->updateFromTimeline();
            }
        }
        const char* upper = findAttribute(data->attributes(), "upper");
        const char* lower = findAttribute(data->attributes(), "lower");
        if (upper != nullptr) {
            setInsetLine(*layer, context, upper);
            // The split index is the number of entries on the layer before the lower line is
            // added: with 12 entries after the upper line, the lower one starts at index 12. With
            // only one of the two lines there is nothing to split.
            if (lower != nullptr) {
                layer->setSplitIndex(static_cast<std::int32_t>(layer->displayedEntries().size()));
            }
        }
        if (lower != nullptr) {
            setInsetLine(*layer, context, lower);
        }
        autowaitstart_ = 0;
        Kag::setAutoWaitTime(kTextAutoDelay);
        skipnext_ = false;
    }
    if (!textRunMayFinish(*this, context, elapsed)) {
        return 0;
    }
    if (Kag::skipRequest() == 2) {
        Kag::setSkipRequest(0);
    }
    // Cleared only at completion, because the split must hold over all the calls in which the
    // glyphs are still appearing.
    layer->setSplitIndex(0);
    return 1;
}

KagTagFamily storyTextTags()
{
    // tag__parseText inserts its runs under the name "_text", so that spelling has to agree with
    // this table; a name the registry lacks would turn every run into "undefined".
    static constexpr KagTagRecord kTags[] = {
        {"_parseText", nullptr, &KagScenario::tag__parseText, nullptr, KagCommandType::parseText},
        {"_text", nullptr, &KagScenario::tag__text, nullptr, KagCommandType::none},
        {"doublecolumn", nullptr, &KagScenario::tag_doublecolumn, nullptr, KagCommandType::doublecolumn},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
