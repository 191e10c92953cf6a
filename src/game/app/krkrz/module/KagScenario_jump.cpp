// Moving a scenario to another span with the stage rebuilt from the
// timeline, the synchronous replay of the last page, the texts a choice
// title and a save label take, and the call stack kept in saves.
#include <jansson.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "dravel/fw/util/StringUtil.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz {
namespace {

// Re-aims the scenario at a chosen span and leaves the playing to the frame step. A seek settles
// the landing cursor, applies the flag commands in between, collects the spans whose state must be
// replayed and installs the result in jumpinfo_ and curspan_, which runSpans then works through
// over the following frames. The last-page replay instead runs its spans at once inside the call.
// The text lookups only read the track, and the call stack pair turns the shared return points
// into JSON and back in the same order.
constexpr const char* kJumpLogSource = "KAGParser";
// Command types of the spans these walks look for.
constexpr std::uint8_t kTextRunType = 2;
// Both ends count: types 4, 5 and 6 are page spans to isPageSpan, while findCurrentText stops at 5
// alone.
constexpr std::uint8_t kPageTypeFirst = 4;
constexpr std::uint8_t kPageTypeLast = 6;
constexpr std::uint8_t kPageType = 5;
constexpr std::uint8_t kDoubleColumnType = 27;

bool isPageSpan(const ScenarioSpan& span)
{
    return span.type() >= kPageTypeFirst && span.type() <= kPageTypeLast;
}

// A missing attribute and an empty one both come back as an empty string, so callers cannot tell
// them apart.
std::string attributeOf(const ScenarioSpan& span, const char* key)
{
    const char* value = findAttribute(span.data()->attributes(), key);
    return value != nullptr ? value : "";
}

bool isLastPageCommand(const std::string& name)
{
    return name == "p" || name == "pg" || name == "pgnl" || name == "pgtg";
}

// The text-flow commands, without "return", and without "ruby" while the
// story play rules hold.
bool replaysOnLastPage(const std::string& name)
{
    if (name == "return" || (name == "ruby" && Kag::checkPlayMode())) {
        return false;
    }
    return kagTextFlowTags().contains(name);
}

} // namespace

// A page target is moved back to the nearest text run of the same page. With spans page, text A,
// text B, page, a jump to the second page lands on text B. When no text run lies between the two
// pages, the cursor stays on the target itself.
KagScenario::JumpCursor KagScenario::makeJumpCursor(ScenarioSpan* target)
{
    JumpCursor cursor(track_, target);
    if (target != nullptr && isPageSpan(*target)) {
        for (ScenarioSpan* span = target->prevSpan(); span != nullptr && !isPageSpan(*span); span = span->prevSpan()) {
            if (span->type() == kTextRunType) {
                cursor = JumpCursor(track_, span);
                break;
            }
        }
    }
    // The backlog follows the running scenario's track only.
    auto* backlog = KagBacklog::installed();
    if (backlog != nullptr && Kag::runningScenario().get() == this) {
        backlog->trimToSpan(cursor.span());
    }
    return cursor;
}

void KagScenario::seekToSpan(ScenarioSpan* target, std::int32_t* elapsed, std::function<void()> callback,
                             const dravel::fw::timeline::TlStateList* current)
{
    if (track_ == nullptr || target == nullptr) {
        return;
    }
    const JumpCursor cursor = makeJumpCursor(target);
    // Before the first step or past the end there is no current span, so flags are walked from the
    // head of the track.
    ScenarioSpan* from = curspan_ != nullptr ? curspan_ : static_cast<ScenarioSpan*>(track_->head());
    // Flags set between here and the target are set going forward, and
    // taken back newest first going backward.
    const bool forward = target->line() >= from->line();
    // The walk goes to the requested target, not to the text run the cursor may have moved back
    // to. It comes before makeJumpInfo, which moves curspan_.
    applyFlagCommands(from, target, forward, forward);
    makeJumpInfo(cursor, static_cast<ScenarioSpan*>(track_->head()), std::move(callback), current, elapsed);
}

void KagScenario::makeJumpInfo(const JumpCursor& target, ScenarioSpan* limit, std::function<void()> callback,
                               const dravel::fw::timeline::TlStateList* current, std::int32_t* elapsed)
{
    const JumpStateSpans picked = collectJumpStateSpans(*stage_.timelineBuilder(), limit, target, current);
    std::shared_ptr<JumpInfo> info;
    // The replay list is looked at only when something was found. With a list, runSpans pops one
    // span after another and goes to the target once the list is empty.
    if (picked.found && !picked.replay->empty()) {
        kagLogV(200, kJumpLogSource, 1158, "[KagScenario] %s（ステート更新あり）", "先頭位置から未来へのジャンプ");
        info = std::make_shared<JumpInfo>(target, picked.replay);
    } else {
        kagLogV(200, kJumpLogSource, 1170, "[KagScenario] %s（ステート更新なし）", "先頭位置から未来へのジャンプ");
        info = std::make_shared<JumpInfo>(target);
    }
    info->onEnd = std::move(callback);
    applyJumpInfo(std::move(info), elapsed);
}

void KagScenario::applyJumpInfo(std::shared_ptr<JumpInfo> info, std::int32_t* elapsed)
{
    if (info == nullptr) {
        return;
    }
    // Set before the stage reset, which takes the new jump as its argument.
    jumpinfo_ = std::move(info);
    // The command that waited on a pending picture is left behind; a later
    // one must load its own.
    loadinglayer_.reset();
    pendingCharaLayer_.reset();
    // And "trans" its hidden rule layer, which would otherwise stay on the
    // fore page until the next page exchange.
    if (rulelayer_ != nullptr) {
        Kag::removeLayer(rulelayer_);
        rulelayer_.reset();
    }
    stage_.resetAllContexts(jumpinfo_.get());
    curspan_ = jumpinfo_->startCursor.span();
    // Zero makes the next step stamp the span with the current time. Dropping the schedule as well
    // makes executeCurrentSpan build a new one, even when the jump lands on the span that was
    // already running.
    spantime_ = 0;
    schedule_.reset();
    schedulespan_ = nullptr;
    // The caller's elapsed time was measured from the span left behind and must not count against
    // the new one.
    if (elapsed != nullptr) {
        *elapsed = 0;
    }
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        const ScenarioSpan* target = jumpinfo_->targetCursor.span();
        // The text goes back to the span before the target, or to null when the target is the
        // first span or there is none.
        text->rewindToSpan(target != nullptr ? target->prevSpan() : nullptr);
    }
    KagSound::stopAllVoices();
}

void KagScenario::replayLastPage()
{
    if (track_ == nullptr || track_->head() == nullptr) {
        return;
    }
    // Without a page command in the file, the replay covers the whole track from its head.
    auto* start = static_cast<ScenarioSpan*>(track_->head());
    for (auto* span = static_cast<ScenarioSpan*>(track_->tail()); span != nullptr; span = span->prevSpan()) {
        if (isLastPageCommand(span->data()->name)) {
            start = span;
            break;
        }
    }
    // While this state holds, isSkipping answers true whatever the wait, so waits that ask it end
    // at once. It must be set back to 0 afterwards, or later waits would be passed over too.
    playstate_ = kReplayingLastPage;
    const std::shared_ptr<KAGTextLayer> text = Kag::textLayer();
    if (text != nullptr) {
        text->setReplay(true);
        text->clearGlyphs();
    }
    for (ScenarioSpan* span = start; span != nullptr; span = span->nextSpan()) {
        // Each span gets a local schedule, so schedule_ and schedulespan_ of the frame step stay
        // as they are. A command that cannot finish is logged and the replay goes on with the next
        // span.
        SubSchedule schedule(span, false, 0);
        schedule.setFilter([](const ScenarioData& command) { return replaysOnLastPage(command.name); });
        if (schedule.execSynchronously(*this) == 0) {
            kagLog(200, kJumpLogSource, 2101, "同期実行で完結できないコマンド");
        }
    }
    if (text != nullptr) {
        text->setReplay(false);
    }
    playstate_ = 0;
}

// Walks back from the tail, so the newest text comes first, up to three. A page span after the
// last text is passed over because nothing is collected yet: text A, page, text B, text C, page
// gives C, B. The head span is never looked at.
void KagScenario::collectLastTexts(std::vector<std::string>& texts) const
{
    if (track_ == nullptr || track_->head() == nullptr) {
        return;
    }
    const dravel::fw::timeline::TlSpan* head = track_->head();
    for (auto* span = static_cast<const ScenarioSpan*>(track_->tail()); span != nullptr && span != head;
         span = span->prevSpan()) {
        if (span->type() == kTextRunType) {
            texts.push_back(attributeOf(*span, "text"));
            if (texts.size() == 3) {
                return;
            }
        } else if (isPageSpan(*span) && !texts.empty()) {
            return;
        }
    }
}

// Looks from the current span onward, that span included. The caller's string is left unchanged
// when a page of type 5 or the end comes first.
void KagScenario::findCurrentText(std::string& text) const
{
    for (const ScenarioSpan* span = curspan_; span != nullptr; span = span->nextSpan()) {
        if (span->type() == kTextRunType) {
            text = attributeOf(*span, "text");
            return;
        }
        if (span->type() == kDoubleColumnType) {
            text = attributeOf(*span, "lower");
            return;
        }
        if (span->type() == kPageType) {
            return;
        }
    }
}

// The caller owns the returned array. Only file name and line amount are stored; the scenario
// objects are built anew on restoring.
json_t* KagScenario::saveCallStack()
{
    json_t* stack = json_array();
    for (const KagReturnPoint& entry : Kag::pendingScenarios()) {
        json_t* item = json_object();
        bool ascii = false;
        // A name that is empty or not valid UTF-8 is left out, since a JSON string cannot hold the
        // latter. restoreCallStack then passes over that element.
        if (!entry.fileName.empty() && dravel::fw::StringUtil::isUtf8(entry.fileName, ascii)) {
            json_object_set_new(item, "file", json_stringn(entry.fileName.data(), entry.fileName.size()));
        }
        json_object_set_new(item, "line", json_integer(entry.mode));
        json_array_append_new(stack, item);
    }
    return stack;
}

// Saved positions come from save files: an element that cannot name a
// script is passed over.
void KagScenario::restoreCallStack(const json_t* stack)
{
    if (!json_is_array(stack)) {
        return;
    }
    std::size_t index = 0;
    const json_t* item = nullptr;
    json_array_foreach(stack, index, item)
    {
        const json_t* file = json_object_get(item, "file");
        if (!json_is_object(item) || !json_is_string(file)) {
            continue;
        }
        const std::string name(json_string_value(file), json_string_length(file));
        const json_t* line = json_object_get(item, "line");
        // A line is forced into the 32-bit range from 0 up: -5 becomes 0, 3000000000 becomes
        // 2147483647, and a missing or non-integer value counts as 0.
        const std::int32_t number = json_is_integer(line)
                                        ? static_cast<std::int32_t>(std::clamp<json_int_t>(
                                              json_integer_value(line), 0, std::numeric_limits<std::int32_t>::max()))
                                        : 0;
        if (KAGFlowTracker* tracker = Kag::flowTracker()) {
            tracker->requestChapterOf(name);
        }
        auto scenario = std::make_shared<KagScenario>(name.c_str(), number, [](const std::string&) {});
        // With the check off, update does not offer to skip this file when it is resumed.
        scenario->skipcheck_ = false;
        Kag::pushReturnPoint({std::move(scenario), name, number});
    }
}

} // namespace mirel::app::krkrz
