// What the backlog takes from the running scenario's timeline: the spans
// recorded as the story plays, the walk from a page start after a restart
// (from the script's start after a load), and the trim when the story jumps
// back.
#include "game/app/fw/backlog/BacklogManager.h"

#include <cstdio>
#include <memory>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagCommandType.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/module/Kag.h"

namespace mirel::app::fw::backlog {
namespace {

using krkrz::KagCommandType;
using krkrz::ScenarioSpan;

constexpr std::int32_t kTrimLogInfo = 200;
constexpr std::int32_t kSpanLogWarn = 300;

bool isKind(const ScenarioSpan& span, KagCommandType kind)
{
    return span.type() == static_cast<std::uint8_t>(kind);
}

bool isPageWait(const ScenarioSpan& span)
{
    return isKind(span, KagCommandType::pgnl);
}

// Marks where the replay's backward walk stops and where the line within the page returns to 0.
bool isPageEnd(const ScenarioSpan& span)
{
    return isKind(span, KagCommandType::p) || isKind(span, KagCommandType::pgtg);
}

// Null when the span lacks it: a span without the attribute it is recorded
// by is skipped with a warning rather than read as if it had one.
const char* attributeOf(const ScenarioSpan& span, const char* key)
{
    const char* value = span.data() != nullptr ? krkrz::findAttribute(span.data()->attributes(), key) : nullptr;
    if (value == nullptr) {
        krkrz::kagLogV(kSpanLogWarn, __FILE__, __LINE__, "Backlog skips the span of line %d without \"%s\".",
                       span.line() + 1, key);
    }
    return value;
}

// The number of a "page%d" label; -1 for any other label.
std::int32_t pageNumber(const char* label)
{
    int page = -1;
    char rest = 0;
    // The %c catches trailing characters: "page12" converts one value and gives 12, "page12a"
    // converts two and gives -1. The sign check rejects "page-3".
    if (std::sscanf(label, "page%d%c", &page, &rest) != 1 || page < 0) {
        return -1;
    }
    return page;
}

// Whether `a` comes before `b` on their track. Commands of one line compare
// equal, so within a line the track order decides.
bool comesBefore(const ScenarioSpan* a, const ScenarioSpan* b)
{
    // The order is strict: a span does not come before itself, which is how updateFromTimeline()
    // sees that nothing new was played.
    if (a == b) {
        return false;
    }
    if (a->line() != b->line()) {
        return a->line() < b->line();
    }
    for (const ScenarioSpan* span = a->nextSpan(); span != nullptr && span->line() == a->line();
         span = span->nextSpan()) {
        if (span == b) {
            return true;
        }
    }
    return false;
}

} // namespace

// Turns one span into backlog data: a page label moves the read position, while text commands and
// voices become entries. Other kinds are ignored.
void BacklogManager::addFromSpan(const ScenarioSpan* span)
{
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    if (span == nullptr || scenario == nullptr) {
        return;
    }
    if (isKind(*span, KagCommandType::label)) {
        const char* label = attributeOf(*span, "label");
        const std::int32_t page = label != nullptr ? pageNumber(label) : -1;
        if (page >= 0) {
            scenario->setReadPosition(page, 0, page > scenario->page());
        }
    } else if (isKind(*span, KagCommandType::parseText)) {
        if (const char* key = attributeOf(*span, "text")) {
            addText(scenario->ksname(), key, std::string(), span->line());
            pagesDirty_ = true;
        }
    } else if (isKind(*span, KagCommandType::doublecolumn)) {
        const char* upper = attributeOf(*span, "upper");
        const char* lower = upper != nullptr ? attributeOf(*span, "lower") : nullptr;
        if (lower != nullptr) {
            addText(scenario->ksname(), upper, lower, span->line());
            pagesDirty_ = true;
        }
    } else if (isKind(*span, KagCommandType::say)) {
        // pagesDirty_ stays as it is: a voice without text makes no page.
        if (const char* storage = attributeOf(*span, "storage")) {
            addVoice(scenario->ksname(), storage, span->line());
        }
    }
}

// Both ends are included. A null `from` records nothing, and when `to` is not met the walk runs to
// the track's end.
void BacklogManager::recordRange(const ScenarioSpan* from, const ScenarioSpan* to)
{
    for (const ScenarioSpan* span = from; span != nullptr; span = span->nextSpan()) {
        addFromSpan(span);
        if (span == to) {
            break;
        }
    }
}

void BacklogManager::replayToPending()
{
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    const ScenarioSpan* start = pendingSpan_;
    // Tests the previous span, so the start is the first span after the nearest earlier page end,
    // or else the track's first. For the spans p, label, text, pending it starts at the label.
    while (start->prevSpan() != nullptr && (replayFromTrackStart_ || !isPageEnd(*start->prevSpan()))) {
        start = start->prevSpan();
    }
    for (const ScenarioSpan* span = start; span != nullptr; span = span->nextSpan()) {
        addFromSpan(span);
        if (isPageWait(*span)) {
            scenario->setReadPosition(scenario->page(), scenario->pageLine() + 1, false);
        } else if (isPageEnd(*span)) {
            scenario->setReadPosition(scenario->page(), 0, false);
        }
        if (span == pendingSpan_) {
            break;
        }
    }
    // The caller goes on after the pending span, and both flags count for this one replay.
    lastSpan_ = pendingSpan_;
    pendingSpan_ = nullptr;
    startingOver_ = false;
    replayFromTrackStart_ = false;
}

void BacklogManager::keepSpansOf(const std::shared_ptr<krkrz::KagScenario>& scenario)
{
    // Held weakly so that the backlog does not keep a finished scenario alive; the track pointer
    // is merely compared.
    spanScenario_ = scenario;
    spanTrack_ = scenario->track();
}

// Must run before a kept span is followed, because the pointers may lead into a track that is
// gone. An expired scenario locks to null, which differs from the running one.
void BacklogManager::dropStaleSpans(const std::shared_ptr<krkrz::KagScenario>& scenario)
{
    if ((lastSpan_ != nullptr || pendingSpan_ != nullptr) &&
        (scenario == nullptr || spanScenario_.lock() != scenario || scenario->track() != spanTrack_)) {
        forgetSpans();
    }
}

void BacklogManager::updateFromTimeline()
{
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    dropStaleSpans(scenario);
    const ScenarioSpan* current = scenario != nullptr ? scenario->currentSpan() : nullptr;
    // Without a current span, or with the story not past the last recorded one, there is nothing
    // to add; going back is handled by trimToSpan().
    if (current == nullptr || (lastSpan_ != nullptr && !comesBefore(lastSpan_, current))) {
        return;
    }
    if (startingOver_ && pendingSpan_ != nullptr) {
        replayToPending();
        if (!comesBefore(lastSpan_, current)) {
            if (pagesDirty_) {
                rebuildPages();
            }
            return;
        }
    }
    const ScenarioSpan* end = current;
    if (pendingSpan_ != nullptr && comesBefore(current, pendingSpan_)) {
        end = pendingSpan_;
    }
    pendingSpan_ = nullptr;
    // Spans passed between two calls are caught up: after span 4 with the story at 7, spans 5, 6
    // and 7 are recorded. Without a last span just the end span is.
    recordRange(lastSpan_ != nullptr ? lastSpan_->nextSpan() : end, end);
    if (pagesDirty_) {
        rebuildPages();
    }
    lastSpan_ = end;
    keepSpansOf(scenario);
}

void BacklogManager::trimToSpan(const ScenarioSpan* span)
{
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    if (span == nullptr || scenario == nullptr) {
        return;
    }
    dropStaleSpans(scenario);
    const std::string& current = scenario->ksname();
    const krkrz::KAGFlowLogger* flow = krkrz::Kag::flowLogger();
    bool removed = false;
    while (const Entry* newest = lastEntry()) {
        const bool keep = newest->scenario == current
                              ? newest->line <= span->line()
                              : flow != nullptr && flow->findEntry(newest->scenario, current) != nullptr;
        if (keep) {
            break;
        }
        removeNewest();
        removed = true;
    }
    if (removed) {
        // Raised here too, since rebuildPages() raises it only when it makes a page.
        pagesChanged_ = true;
        krkrz::kagLogV(kTrimLogInfo, __FILE__, __LINE__, "Backlog(%d) log clear.", static_cast<int>(entryCount_));
    }
    // The page the target lies on, and the page waits passed since its label.
    std::int32_t waits = 0;
    // Walks back to the nearest "page%d" label, passing other labels. For page3, pgnl, pgnl,
    // target the position becomes page 3 with 2 waits; a wait at the target itself is not counted.
    for (const ScenarioSpan* walk = span; walk != nullptr; walk = walk->prevSpan()) {
        if (isKind(*walk, KagCommandType::label)) {
            const char* label =
                walk->data() != nullptr ? krkrz::findAttribute(walk->data()->attributes(), "label") : nullptr;
            const std::int32_t page = label != nullptr ? pageNumber(label) : -1;
            if (page >= 0) {
                scenario->setReadPosition(page, waits, false);
                break;
            }
        } else if (isPageWait(*walk) && walk != span) {
            ++waits;
        }
    }
    rebuildPages();
    // With entries left, recording continues after the target. With none left, as after
    // clearForLoad(), the target becomes pending and updateFromTimeline() replays up to it.
    if (entryCount_ > 0) {
        lastSpan_ = span;
    } else {
        startingOver_ = true;
        pendingSpan_ = span;
    }
    keepSpansOf(scenario);
}

// Drops just the references into the track; entries, pages and the replay flags are left alone.
void BacklogManager::forgetSpans()
{
    lastSpan_ = nullptr;
    pendingSpan_ = nullptr;
    spanScenario_.reset();
    spanTrack_ = nullptr;
}

} // namespace mirel::app::fw::backlog
