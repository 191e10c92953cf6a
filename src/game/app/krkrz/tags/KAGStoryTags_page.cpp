// The page and line tags: the page waits ("p", "pg", "pgtg", "pgnl"), the
// line waits ("l", "lr"), the line breaks ("r", "br", "nr") and the page
// label ("_label") that keeps the read position.
#include <memory>
#include <string>

#include "orlet/OlSaturatingCast.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using gamedata::cmn::GameDataConfig;
using gamedata::cmn::GameDataRoot;

// The demo timers' marks: the line-wait and the page-wait start.
constexpr std::size_t kLineWaitMark = 0;
constexpr std::size_t kPageWaitMark = 1;

// Null when the host has no common data. The callers take that as "no settings", so the waits
// still run without it.
const GameDataConfig* config(KagHost& host)
{
    const GameDataRoot* root = host.commonData();
    return root != nullptr ? &root->config : nullptr;
}

bool soundFlag(KagHost& host, std::int32_t bit)
{
    // Without settings each flag reads as unset: voices then neither hold up auto play nor get
    // stopped when a wait ends.
    const GameDataConfig* settings = config(host);
    return settings != nullptr && (settings->soundflag & bit) != 0;
}

// The auto delay from a configured speed in units of 10 s.
void setAutoDelayFrom(KagHost& host, float GameDataConfig::*speed)
{
    // The pointer to member lets page waits pass `autopagespeed` and line waits `autofontspeed`.
    // With no settings the delay set earlier stays in force.
    if (const GameDataConfig* settings = config(host)) {
        // A speed of 0.25 gives 2500. A plain cast of a float outside the int32 range would be
        // undefined, hence the cast helper.
        Kag::setAutoWaitTime(orlet::saturatingCast<std::int32_t>(settings->*speed * 10000.0f));
    }
}

// Adds the bit without touching the other flags and accepts a null context. `waitPage` and
// `tag_lr` do this on each call, not just when `elapsed` is 0.
void setFirstCall(KagExecContext* context)
{
    if (context != nullptr) {
        context->flags |= KagExecContext::kFirstCall;
    }
}

// A line break of the layer's own (nothing while it ignores line breaks).
void breakTextLine(KAGTextLayer& layer, const KagExecContext* context, bool stay)
{
    // `noWrap` is switched on by `tag_nr`, and any caller that must get its break has to clear it
    // first, as `tag_r` and `tag_lr` do.
    if (!layer.layout().noWrap) {
        layer.breakLine(KAGTextLayer::hostOf(context).span, false, stay);
    }
}

// The end of a page wait: the page goes now, or with the next text.
void endPage(KAGTextLayer* layer, bool clearPage)
{
    if (layer == nullptr) {
        return;
    }
    // With `clearPage` false the old page is only marked, and the mark is carried out later, for
    // instance by `tag_r`. "p" ends this way; "pg" and "pgnl" pass true.
    if (clearPage) {
        layer->clearText();
        layer->clearGlyphs();
    } else {
        layer->setClearPending(true);
    }
}

} // namespace

bool KagScenario::hurryState() const
{
    // A skip request counts at 1 and at 2, so the step from 1 to 2 at the end of a page wait does
    // not end the hurry. `runtonextlabel_` holds until `tag__label` clears it.
    return skipmode_ || Kag::reverseMode() || runtonextlabel_ || endrequested_ || Kag::skipRequest() != 0;
}

// Returns 0 while the wait goes on and 1 once it is over. The set-up runs only at `elapsed` 0;
// everything after it is judged afresh on each call, so a change of settings or play mode takes
// effect in mid-wait.
int KagScenario::waitPage(KagExecContext* context, ScenarioData* data, int elapsed, bool clearPage, bool markRead)
{
    setFirstCall(context);
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    const bool replaying = playstate_ == kReplayingLastPage;
    const bool toJump = onWayToJumpTarget(context);
    if (elapsed == 0) {
        logTag(*data);
        backUpUnlessContinued(*data);
        if (!demotimers_.on && layer != nullptr) {
            layer->pageCursor().setVisible(true);
        }
        // A replay of the last page leaves the backlog as it is.
        if (!replaying) {
            if (auto* backlog = KagBacklog::installed()) {
                backlog->updateFromTimeline();
            }
        }
        // Only one of the two marks is non-zero at a time: a page wait zeroes the line mark, and
        // the line waits do the reverse.
        setDemoMark(kPageWaitMark, Kag::now());
        setDemoMark(kLineWaitMark, 0);
        autowaitstart_ = 0;
        // A skip left over from an earlier tag must not end this wait before it has begun.
        skipnext_ = false;
        if (layer != nullptr) {
            layer->layout().noWrap = false;
        }
    }
    setAutoDelayFrom(hostOf(context), &GameDataConfig::autopagespeed);
    // This comes before the voice and skip tests, so not even a hurry ends the page while entries
    // are displayed and the window call still returns 0.
    if (layer != nullptr && !layer->displayedEntries().empty() && Kag::showTextWindow(toJump) == 0) {
        return 0;
    }
    // A playing voice holds the page unless the story is hurrying, replaying or on its way to a
    // jump target. In those cases the page ends on this very call.
    if (KagSound::isVoicePlaying()) {
        if (!toJump && !hurryState() && !replaying) {
            bool ends = skipnext_;
            skipnext_ = false;
            // With a voice playing, `isSkipping` counts only under auto play and with the
            // voice-wait flag clear. With the flag set, auto play stays on the page until the
            // voice is over, `skipnext_` is set or a jump is pending.
            ends = ends || jumpinfo_ != nullptr ||
                   (isSkipping(elapsed, false) && Kag::autoPlay() &&
                    !soundFlag(hostOf(context), GameDataConfig::kSoundAutoVoiceWait));
            if (!ends) {
                return 0;
            }
        }
        endPage(layer.get(), clearPage);
        // Even for "p", which only marks the page for clearing, the text goes at once here when
        // the voice was cut short by hand or by a hurry. Under plain auto play it stays until the
        // pending clear.
        if (layer != nullptr && (hurryState() || !Kag::autoPlay())) {
            layer->clearText();
        }
    } else {
        if (!toJump && !isSkipping(elapsed, false)) {
            return 0;
        }
        endPage(layer.get(), clearPage);
    }
    if (layer != nullptr) {
        layer->pageCursor().setVisible(false);
    }
    if (soundFlag(hostOf(context), GameDataConfig::kSoundVoiceSkip)) {
        KagSound::stopAllVoices();
    }
    if (Kag::skipRequest() == 1) {
        Kag::setSkipRequest(2);
    }
    if (markRead) {
        if (GameDataRoot* root = hostOf(context).commonData()) {
            root->system.setRead(ksname_, page_, pageline_);
        }
        ++pageline_;
    }
    return 1;
}

int KagScenario::tag_p(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return waitPage(context, data, elapsed, false, false);
}

int KagScenario::tag_pg(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return waitPage(context, data, elapsed, true, false);
}

int KagScenario::tag_pgnl(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // Passing through on the way to a jump target reads nothing.
    return waitPage(context, data, elapsed, true, !onWayToJumpTarget(context));
}

int KagScenario::tag_l(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (elapsed == 0) {
        logTag(*data);
        backUpUnlessContinued(*data);
        if (!demotimers_.on && layer != nullptr) {
            layer->lineCursor().setVisible(true);
        }
        setDemoMark(kLineWaitMark, Kag::now());
        setDemoMark(kPageWaitMark, 0);
        autowaitstart_ = 0;
        skipnext_ = false;
    }
    // Both ways out of the wait go through here, so the cursor shown at `elapsed` 0 is hidden
    // whichever one is taken.
    const auto finish = [&layer]() {
        if (layer != nullptr) {
            layer->startNewPage();
            layer->lineCursor().setVisible(false);
        }
        return 1;
    };
    const GameDataRoot* root = hostOf(context).commonData();
    // Looks up the same script, page and line that `waitPage` stores, so it is true only if "pgnl"
    // or another marker has recorded this position before.
    const bool read = root != nullptr && root->system.isRead(ksname_, page_, pageline_);
    const bool linesOff = Kag::runningScenario() != nullptr && TextTagStandIn::lineWaitsOff(read);
    // Line waits are switched off and auto play is not running: only a voice can still hold the
    // line, until it ends, `skipnext_` is set or the story hurries. Auto play takes the path below
    // whatever that setting says.
    if (!Kag::autoPlay() && linesOff) {
        if (!hurryState() && KagSound::isVoicePlaying() && !skipnext_) {
            return 0;
        }
        KagSound::stopAllVoices();
        return finish();
    }
    setAutoDelayFrom(hostOf(context), &GameDataConfig::autofontspeed);
    if (!hurryState() && Kag::autoPlay() && soundFlag(hostOf(context), GameDataConfig::kSoundAutoVoiceWait) &&
        KagSound::isVoicePlaying() && !skipnext_) {
        return 0;
    }
    // Only the exact value "true" counts; a missing attribute or any other text leaves the normal
    // wait.
    const char* nowait = findAttribute(data->attributes(), "nowaittext");
    if (!isSkipping(elapsed, nowait != nullptr && std::string(nowait) == "true") && !skipmode_) {
        return 0;
    }
    if (soundFlag(hostOf(context), GameDataConfig::kSoundVoiceSkip) && (hurryState() || !Kag::autoPlay())) {
        KagSound::stopAllVoices();
    }
    return finish();
}

int KagScenario::tag_lr(KagExecContext* context, ScenarioData* data, int elapsed)
{
    setFirstCall(context);
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (elapsed == 0) {
        logTag(*data);
        backUpUnlessContinued(*data);
        if (!demotimers_.on && layer != nullptr) {
            layer->lineCursor().setVisible(true);
        }
        if (playstate_ != kReplayingLastPage) {
            if (auto* backlog = KagBacklog::installed()) {
                backlog->updateFromTimeline();
            }
        }
        setDemoMark(kLineWaitMark, Kag::now());
        setDemoMark(kPageWaitMark, 0);
        autowaitstart_ = 0;
        skipnext_ = false;
    }
    const GameDataRoot* root = hostOf(context).commonData();
    const bool haveScenario = Kag::runningScenario() != nullptr;
    const bool read = root != nullptr && root->system.isRead(ksname_, page_, pageline_);
    const bool linesOff = haveScenario && TextTagStandIn::lineWaitsOff(read);
    // The setting depends on whether the line was read. With `alreadyignorelineconfig` on and
    // `ignorelineconfig` off, a read line gives true and an unread one false.
    const bool ignore = haveScenario && root != nullptr &&
                        (read ? root->config.alreadyignorelineconfig : root->config.ignorelineconfig);
    // The real wait: voice first under auto play, then the skip test, which a jump on its way
    // bypasses. The branches below serve switched-off line waits, where only a voice can matter.
    if (demotimers_.on || Kag::autoPlay() || !linesOff) {
        setAutoDelayFrom(hostOf(context), &GameDataConfig::autofontspeed);
        if (!hurryState() && Kag::autoPlay() && soundFlag(hostOf(context), GameDataConfig::kSoundAutoVoiceWait) &&
            KagSound::isVoicePlaying() && !skipnext_) {
            return 0;
        }
        if (!onWayToJumpTarget(context) && !isSkipping(elapsed, false)) {
            return 0;
        }
        if (soundFlag(hostOf(context), GameDataConfig::kSoundVoiceSkip) && (hurryState() || !Kag::autoPlay())) {
            KagSound::stopAllVoices();
        }
    } else if (hurryState() || !KagSound::isVoicePlaying()) {
        // With `ignore` set the voice plays on across the line break; otherwise it is cut off
        // before the next line.
        if (!ignore) {
            KagSound::stopAllVoices();
        }
    } else if (!ignore) {
        // Reached only with a voice playing and no hurry. The skip is used up here so that it ends
        // this one wait; with `ignore` set this branch is passed over and the tag finishes without
        // waiting.
        if (!skipnext_) {
            return 0;
        }
        skipnext_ = false;
        KagSound::stopAllVoices();
    }
    if (layer != nullptr) {
        layer->lineCursor().setVisible(false);
        // Must come before the break, which does nothing while `noWrap` is still on from an
        // earlier "nr".
        layer->layout().noWrap = false;
        breakTextLine(*layer, context, false);
        layer->startNewPage();
    }
    return 1;
}

int KagScenario::tag_r(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 1;
    }
    // The empty run: it carries out a pending page clear and nothing else.
    if (layer->clearPending()) {
        // The pending clear is done before the break below, so that the break falls on the emptied
        // page and not on the old one.
        layer->rewindTo(nullptr);
        layer->setClearPending(false);
    }
    layer->setWindowShown(true);
    layer->layout().noWrap = false;
    breakTextLine(*layer, context, true);
    return 1;
}

int KagScenario::tag_nr(KagExecContext*, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    backUpUnlessContinued(*data);
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        // Stays on until "r", "lr" or the start of a page wait turns it off; until then
        // `breakTextLine` has no effect.
        layer->layout().noWrap = true;
    }
    return 1;
}

int KagScenario::tag__label(KagExecContext*, ScenarioData* data, int)
{
    logTag(*data);
    // Reaching a label ends a run to the next label, and with it that part of `hurryState`.
    runtonextlabel_ = false;
    const char* label = requiredAttribute(*data, "label");
    const std::int32_t page = label != nullptr ? pageNumberOfLabel(label) : 0;
    // The line count restarts at 0 with each label. The last argument compares with the old
    // `page_`, so it is false when the label names the page already current. A missing label
    // counts as page 0.
    setReadPosition(page, 0, page != page_);
    return 1;
}

KagTagFamily storyPageTags()
{
    // A row with a second name and no handler borrows that tag's handler: "pgtg" runs as "pg" and
    // "br" as "r". The command type is still the row's own, so "br" has none although "r" has one.
    static constexpr KagTagRecord kTags[] = {
        {"_label", nullptr, &KagScenario::tag__label, nullptr, KagCommandType::label},
        {"p", nullptr, &KagScenario::tag_p, nullptr, KagCommandType::p},
        {"pg", nullptr, &KagScenario::tag_pg, nullptr, KagCommandType::p},
        {"pgnl", nullptr, &KagScenario::tag_pgnl, nullptr, KagCommandType::pgnl},
        {"pgtg", "pg", nullptr, nullptr, KagCommandType::pgtg},
        {"l", nullptr, &KagScenario::tag_l, nullptr, KagCommandType::none},
        {"r", nullptr, &KagScenario::tag_r, nullptr, KagCommandType::r},
        {"br", "r", nullptr, nullptr, KagCommandType::none},
        {"lr", nullptr, &KagScenario::tag_lr, nullptr, KagCommandType::none},
        {"nr", nullptr, &KagScenario::tag_nr, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
