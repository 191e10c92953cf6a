// The title card of a new story day: "date_title" first offers to save, has
// the story play controller's card show the date, blacks the stage out once
// the card is fully shown and leaves the card's end to the "_date_title" it
// inserts. Both tags walk the scenario's date-title step:
// 0 save offer, 1 saving, 2 show, 3, 4 wait for the full card, 5 end.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "game/app/debug/DebugStoryBot.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/krkrz/compile/KAGFcf.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/module/KagWindows.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

// The order matters as well as the values: tag__date_title compares steps with < to lift every
// step before kStepWaitFull up to it.
enum DateTitleStep : std::int32_t {
    kStepOffer = 0,
    kStepSaving = 1,
    kStepShow = 2,
    kStepShown = 3,
    kStepWaitFull = 4,
    kStepEnd = 5
};

constexpr std::int32_t kDateTitleErrorLevel = 400;
constexpr const char* kDateTitleLogSource = "KAGParserTagDateTitle";

bool spanSkipping(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr && context->host->skipping();
}

// Idle without a play controller: no card can show, and none is showing.
bool cardIdle(const KagHost& host)
{
    return host.titleState() == KagHost::TitleState::idle;
}

bool cardFullyShown(const KagHost& host)
{
    return host.titleState() == KagHost::TitleState::held;
}

// The prologue and the very first scene of the first route start without
// the offer.
bool opensWithoutOffer(const std::string& scenario)
{
    // Also the result without a flow tracker, whose scenario is then passed as an empty string;
    // the offer is made in that case.
    if (scenario.empty()) {
        return false;
    }
    std::string title;
    // With -1 as the start value, a name the parser cannot read does not pass for day 1, index 0.
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    KAGFcfParser::parseScenarioName(scenario, title, route, day, index);
    // On the first route day 1, index 0 skips the offer, while day 1, index 1 already gets it.
    return route == gamedata::GameNames::kRoutePrologue ||
           (route == gamedata::GameNames::kRouteKestle && day == 1 && index == 0);
}

// Clears only the frame's flags. The step is reset separately by both callers, which keeps the
// next title from starting in the middle.
void endDateTitle(KagHost& host)
{
    StoryFrameState& frame = host.storyState();
    frame.dateTitleActive = false;
    frame.dateTitleSecond = false;
    frame.skipOfferBlock = false;
}

} // namespace

// Called once a frame while the step is kStepOffer and moves the step on when the question is
// settled. A savewarnselect_ other than 0 means the dialog is open, so it is opened only once.
// Every way out that closes it also gives the keys back to the story and sets the handle to 0.
void KagScenario::offerDateSave(KagHost& host)
{
    StoryFrameState& frame = host.storyState();
    frame.dateTitleActive = true;
    const KAGFlowTracker* tracker = Kag::flowTracker();
    if (frame.noSaveWarning || GameStatics::instance().saveWarning == 0 ||
        opensWithoutOffer(tracker != nullptr ? tracker->scenario() : std::string()) || skipwarning_ != 0) {
        datetitlestep_ = kStepShow;
        return;
    }
    if (savewarnselect_ == 0) {
        const auto warning = gamedata::GameDataUtil::findUistring("string_open_save_warn");
        SelectDescription description;
        description.title = warning && warning->string() != nullptr ? warning->string() : "";
        description.yesNo = true;
        savewarnselect_ = KagWindows::installed().openSelect(description);
        keysForMenu();
    }
    // The bot reads no dialogs: it closes this one at once.
    if (debug::DebugStoryBot::running() != nullptr) {
        KagWindows::installed().requestClose(savewarnselect_);
        keysForStory();
        savewarnselect_ = 0;
        datetitlestep_ = kStepShow;
        return;
    }
    const std::int32_t answer = KagWindows::installed().getResult(savewarnselect_);
    // A negative result means no answer yet: the step stays, and the next frame asks again.
    if (answer < 0) {
        return;
    }
    KagWindows::installed().requestClose(savewarnselect_);
    keysForStory();
    savewarnselect_ = 0;
    // Only the answer 0 leads to the save menu; any other goes straight to the card.
    if (answer != 0) {
        datetitlestep_ = kStepShow;
        return;
    }
    frame.openSaveMenu = true;
    frame.dateSaveMark = true;
    datetitlestep_ = kStepSaving;
}

// Progress is kept in datetitlestep_, not in elapsed, and each call handles one step. Returning 1
// from the full card leaves the step at kStepWaitFull on purpose, because "_date_title" continues
// from there.
int KagScenario::tag_date_title(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    const KAGAttributeMap& attributes = data->attributes();
    const char* date = findAttribute(attributes, "date");
    const bool skipping = spanSkipping(context);
    KagHost& host = hostOf(context);
    StoryFrameState& frame = host.storyState();
    switch (datetitlestep_) {
    case kStepOffer:
        offerDateSave(host);
        return 0;
    case kStepSaving:
        // The step holds until openSaveMenu has been cleared elsewhere; only then is the save mark
        // taken back.
        if (!frame.openSaveMenu) {
            frame.dateSaveMark = false;
            datetitlestep_ = kStepShow;
        }
        return 0;
    case kStepShow:
        // Advanced before the date is checked, so a tag without "date" still runs through: with no
        // card up it goes 3, 4, 5 and ends.
        datetitlestep_ = kStepShown;
        if (date == nullptr) {
            return 0;
        }
        // While skipping, a card still on screen is replaced. Otherwise the refusal is only
        // logged, and the later steps wait on the card that is already there. The date gets a
        // leading zero, so "5" is passed as "05".
        if (cardIdle(host) || skipping) {
            frame.dateTitleActive = true;
            host.showTitle(KagHost::TitleKind::date,
                           gamedata::GameNames::routeOfWord(findAttribute(attributes, "route")),
                           std::string("0") + date);
        } else {
            kagLog(kDateTitleErrorLevel, kDateTitleLogSource, __LINE__, "cannot show intertitle");
        }
        return 0;
    case kStepShown:
        datetitlestep_ = kStepWaitFull;
        return 0;
    case kStepWaitFull:
        // No card, or a skip, ends the title here without the blackout and without "_date_title".
        if (cardIdle(host) || skipping) {
            datetitlestep_ = kStepEnd;
            return 0;
        }
        if (cardFullyShown(host) && context != nullptr && context->host != nullptr) {
            auto at = std::next(context->host->cursor());
            // insertCommand gives back the new command's position, and stepping past it puts
            // "_date_title" behind the blackout. Inserting both at the same place would reverse
            // them.
            at = std::next(context->insertCommand(at, ScenarioData("blackout", {{"time", "0"}})));
            context->insertCommand(at, ScenarioData("_date_title", attributes));
            return 1;
        }
        return 0;
    case kStepEnd:
        host.requestTitleEnd();
        endDateTitle(host);
        datetitlestep_ = kStepOffer;
        return 1;
    default:
        return 0;
    }
}

int KagScenario::tag__date_title(KagExecContext* context, ScenarioData*, int)
{
    // Covers a command reached before "date_title" got this far: steps 0 to 3 become 4, while 4
    // and 5 stay.
    if (datetitlestep_ >= kStepOffer && datetitlestep_ < kStepWaitFull) {
        datetitlestep_ = kStepWaitFull;
    }
    switch (datetitlestep_) {
    case kStepWaitFull:
        // Here idle means that the full card has gone again, whereas "date_title" waited for it to
        // be held. The end itself takes one more call.
        if (cardIdle(hostOf(context)) || spanSkipping(context)) {
            datetitlestep_ = kStepEnd;
        }
        return 0;
    case kStepEnd:
        hostOf(context).skipTitle();
        datetitlestep_ = kStepOffer;
        endDateTitle(hostOf(context));
        timelineflag_ = 0;
        return 1;
    default:
        return 0;
    }
}

KagTagFamily stageDateTitleTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"date_title", nullptr, &KagScenario::tag_date_title, nullptr, KagCommandType::none},
        {"_date_title", nullptr, &KagScenario::tag__date_title, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
