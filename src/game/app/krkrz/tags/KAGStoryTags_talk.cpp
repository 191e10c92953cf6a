// The bonus corner's window: "brummel_start" and "brummel_end" switch the
// text layer between the corner's layout and the scenario's, the talk tags
// pick the window background of the speaker, and "brummelspecial" fades the
// corner out over one second.
#include <algorithm>
#include <cstdint>

#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/transition/KAGCornerEntrance.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/tags/KagTagTables.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::krkrz {
namespace {

// Window backgrounds of the speakers: entries of the "textBg" list.
constexpr std::int32_t kHestraBackground = 9;
constexpr std::int32_t kTovraBackground = 8;
constexpr std::int32_t kDaltuBackground = 13;
constexpr std::int32_t kPembryBackground = 11;
constexpr std::int32_t kYunnBackground = 10;
constexpr std::int32_t kSorvikBackground = 12;
constexpr std::int32_t kUnknownBackground = 14;
constexpr std::int32_t kScenarioBackground = 0;

constexpr float kClosingFadeMs = 1000.0f;
// The overlay's mode byte of the corner's closing fade.
constexpr std::uint8_t kClosingOverlayMode = 1;

} // namespace

// Completes on its first call, whether or not there was a layer to switch.
int KagScenario::tag_brummel_start(KagExecContext*, ScenarioData*, int)
{
    // Without a text layer there is no layout to switch.
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        text->switchTextMode(KAGTextLayer::kBonusMode);
    }
    return 1;
}

int KagScenario::tag_brummel_end(KagExecContext* context, ScenarioData* data, int)
{
    // Only the presence of "no" counts, not its value. The tests run from left to right, so the
    // reader is asked only when the attribute is there and this is no corner replay. An answer of
    // 0 keeps the tag running, and the next call asks again; until then the corner's layout stays.
    if (findAttribute(data->attributes(), "no") != nullptr && !isCornerReplay() && askContinue(hostOf(context)) == 0) {
        return 0;
    }
    // Mode and background go back together, undoing what "brummel_start" and the talk tags set.
    // Without a layer both are left alone.
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        text->switchTextMode(KAGTextLayer::kScenarioMode);
        Kag::setTextWindowBackground(kScenarioBackground);
    }
    return 1;
}

// Shared body of the talk tags. The first call sets the background and shows the window; that call
// and the later ones wait until the window picture has loaded. It returns 0 while waiting and 1
// when the tag may complete.
int KagScenario::showTalkWindow(KagExecContext* context, std::int32_t index)
{
    // A held talklayer_ means that the window has already been set up and only the wait is left,
    // so the index matters on the first call alone. The background is chosen before the window is
    // shown.
    if (talklayer_ == nullptr) {
        Kag::setTextWindowBackground(index);
        Kag::showTextWindow(onWayToJumpTarget(context));
        talklayer_ = Kag::textLayer();
        // With no text layer there is no window to wait for. The member stays null, so the next
        // talk tag starts afresh.
        if (talklayer_ == nullptr) {
            return 1;
        }
    }
    // The loads are polled before the pending check, so the check works on their latest state.
    // Without an image layer the wait is skipped.
    if (const std::shared_ptr<KAGLayer> image = Kag::windowImageLayer()) {
        image->pollImageLoads();
        if (image->isImageLoadPending()) {
            if (context != nullptr) {
                // Waiting for the window picture is not charged to the span.
                context->flags |= KagExecContext::kFirstCall;
            }
            return 0;
        }
    }
    // All talk tags share this member. If it were still held, the next one would take itself for a
    // waiting call and never set its own background.
    talklayer_.reset();
    return 1;
}

// The talk tags differ only in the list entry they pass. The result of showTalkWindow is returned
// unchanged, since its 0 is what keeps the tag running during the load.
int KagScenario::tag_talkHestra(KagExecContext* context, ScenarioData*, int)
{
    return showTalkWindow(context, kHestraBackground);
}

int KagScenario::tag_talkTovra(KagExecContext* context, ScenarioData*, int)
{
    return showTalkWindow(context, kTovraBackground);
}

int KagScenario::tag_talkDaltu(KagExecContext* context, ScenarioData*, int)
{
    return showTalkWindow(context, kDaltuBackground);
}

int KagScenario::tag_talkPembry(KagExecContext* context, ScenarioData*, int)
{
    return showTalkWindow(context, kPembryBackground);
}

int KagScenario::tag_talkYunn(KagExecContext* context, ScenarioData*, int)
{
    return showTalkWindow(context, kYunnBackground);
}

int KagScenario::tag_talkSorvik(KagExecContext* context, ScenarioData*, int)
{
    return showTalkWindow(context, kSorvikBackground);
}

int KagScenario::tag_talkUnknown(KagExecContext* context, ScenarioData*, int)
{
    return showTalkWindow(context, kUnknownBackground);
}

// Runs over several calls: the first sets up the overlay and the later ones lower its alpha by the
// elapsed time. cornerfading_ tells them apart, not an elapsed time of 0.
int KagScenario::tag_brummelspecial(KagExecContext* context, ScenarioData*, int elapsed)
{
    vfx::VfxManager* effects = vfx::VfxManager::instance();
    if (!cornerfading_) {
        cornerfading_ = true;
        // A locked fade or a missing effects manager skips only this setup; the tag still takes
        // its full time.
        if (effects != nullptr && !hostOf(context).isFadeLocked()) {
            vfx::VfxManager::Overlay& overlay = effects->overlay();
            overlay.currentLevel = 0;
            overlay.targetLevel = 0;
            overlay.active = true;
            overlay.closing = true;
            overlay.alpha = 1.0f;
            overlay.mode = kClosingOverlayMode;
        }
        if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
            keys->inputFlags = 1;
        }
        // The set-up call never completes the tag, so the overlay starts at full alpha and the
        // first step of the fade comes with the next call.
        return 0;
    }
    // At 250 ms x is 0.25 and alpha 0.75. A late call at 1500 ms is capped at 1, so alpha ends at
    // exactly 0 and not at -0.5.
    const float x = std::min(static_cast<float>(elapsed) / kClosingFadeMs, 1.0f);
    if (effects != nullptr) {
        effects->overlay().alpha = 1.0f - x;
    }
    if (x < 1.0f) {
        return 0;
    }
    // The closing flag falls only after alpha has been written as 0 above.
    if (effects != nullptr) {
        effects->overlay().closing = false;
    }
    // Cleared so that the next "brummelspecial" sets up its overlay again instead of going
    // straight to the timing.
    cornerfading_ = false;
    return 1;
}

KagTagFamily storyTalkTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"brummel_end", nullptr, &KagScenario::tag_brummel_end, nullptr, KagCommandType::brummel_end},
        {"brummel_start", nullptr, &KagScenario::tag_brummel_start, nullptr, KagCommandType::brummel_start},
        {"talkHestra", nullptr, &KagScenario::tag_talkHestra, nullptr, KagCommandType::talkHestra},
        {"talkTovra", nullptr, &KagScenario::tag_talkTovra, nullptr, KagCommandType::talkTovra},
        {"talkDaltu", nullptr, &KagScenario::tag_talkDaltu, nullptr, KagCommandType::talkDaltu},
        {"talkPembry", nullptr, &KagScenario::tag_talkPembry, nullptr, KagCommandType::talkPembry},
        {"talkYunn", nullptr, &KagScenario::tag_talkYunn, nullptr, KagCommandType::talkYunn},
        {"talkSorvik", nullptr, &KagScenario::tag_talkSorvik, nullptr, KagCommandType::talkSorvik},
        {"talkUnknown", nullptr, &KagScenario::tag_talkUnknown, nullptr, KagCommandType::talkUnknown},
        {"brummelspecial", nullptr, &KagScenario::tag_brummelspecial, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
