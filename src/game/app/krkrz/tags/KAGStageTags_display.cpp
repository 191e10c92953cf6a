// The mode tags the drawing and the timing follow: the fixed-step clock,
// the display and blend modes of the state manager, the framebuffer mode of
// the renderer, and the end of the game frame's system cross-fade.
#include <cstdint>
#include <string_view>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/transition/KagCrossfadeOverlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

// Stored in the state manager's storymode_ by the two mode tags below; each tag replaces what the
// other set.
constexpr std::int32_t kMirelDisplayMode = 0;
constexpr std::int32_t kOndrelDisplayMode = 1;

KAGStateManager<KAGLayer>& displayStage(const KagExecContext* context)
{
    return *stageOf(context).stateManager();
}

bool crossfadeSkipped(const KagExecContext* context)
{
    // Without a context or host nothing is skipped, so the fade plays in full.
    return context != nullptr && context->host != nullptr && context->host->skipping();
}

} // namespace

int KagScenario::tag_fixedframemode(KagExecContext*, ScenarioData* data, int)
{
    // Without "enable" the clock mode stays as it is. Only the exact word "true" turns the fixed
    // step on; any other value, "1" included, turns it off.
    if (const char* enable = findAttribute(data->attributes(), "enable")) {
        Kag::setFixedStep(std::string_view(enable) == "true");
    }
    return 1;
}

int KagScenario::tag_setmirelmode(KagExecContext* context, ScenarioData*, int)
{
    displayStage(context).storymode_ = kMirelDisplayMode;
    return 1;
}

int KagScenario::tag_setondrelmode(KagExecContext* context, ScenarioData*, int)
{
    displayStage(context).storymode_ = kOndrelDisplayMode;
    return 1;
}

int KagScenario::tag_setblendmode(KagExecContext* context, ScenarioData* data, int)
{
    displayStage(context).blendmode_ = KAGService::getModeAttribute(data->attributes());
    return 1;
}

int KagScenario::tag_setframebufmode(KagExecContext*, ScenarioData* data, int)
{
    // The game pass takes the request over at the start of its next frame.
    const auto requested = static_cast<std::uint8_t>(decimalAttribute(data->attributes(), "mode", 0));
    // The mode was cut to 8 bits, so 257 asks for mode 1. The request is made again on each call
    // until the mode is in force.
    Renderer::setRequestedFramebufMode(requested);
    // Holds the script until the renderer has changed over; a mode that is already current
    // finishes at once.
    return requested == Renderer::currentFramebufMode() ? 1 : 0;
}

// Lowers the overlay's alpha from 1 to 0 over "time" ms, one step a call. Skipping or a missing
// "time" goes straight to the shared end below, even in the middle of a fade.
int KagScenario::tag_sys_crossfadein(KagExecContext* context, ScenarioData* data, int)
{
    KagCrossfadeOverlay& overlay = KagCrossfadeOverlay::instance();
    const char* time = findAttribute(data->attributes(), "time");
    if (!crossfadeSkipped(context) && time != nullptr) {
        const std::int32_t duration = readDecimal(time);
        // 0 stands for "no fade running", so only the first call takes the start time.
        if (crossfadestart_ == 0) {
            crossfadestart_ = Kag::now();
        }
        // Also keeps a zero duration out of the division.
        if (duration >= 1) {
            // With a start of 1000 and a duration of 400, the clock at 1100 gives x = 0.25 and
            // alpha 0.75. At 1400 x is exactly 1, alpha is 0 and the tag still waits; the first
            // call after that ends it.
            const float x = static_cast<float>(static_cast<std::int64_t>(Kag::now()) - crossfadestart_) /
                            static_cast<float>(duration);
            if (x <= 1.0f) {
                overlay.setAlpha(1.0f - x);
                return 0;
            }
            overlay.setAlpha(0.0f);
        }
    }
    // Every way of ending passes here, so the overlay is switched off and the host told even when
    // no fade was drawn. Resetting the start lets the next fade begin afresh.
    overlay.switchOff();
    hostOf(context).endCrossfade();
    crossfadestart_ = 0;
    return 1;
}

KagTagFamily stageDisplayTags()
{
    // Static storage keeps the records valid after the function has returned.
    static constexpr KagTagRecord kTags[] = {
        {"setmirelmode", nullptr, &KagScenario::tag_setmirelmode, nullptr, KagCommandType::setmirelmode},
        {"setondrelmode", nullptr, &KagScenario::tag_setondrelmode, nullptr, KagCommandType::setondrelmode},
        {"fixedframemode", nullptr, &KagScenario::tag_fixedframemode, nullptr, KagCommandType::fixedframemode},
        {"setframebufmode", nullptr, &KagScenario::tag_setframebufmode, nullptr, KagCommandType::setframebufmode},
        {"setblendmode", nullptr, &KagScenario::tag_setblendmode, nullptr, KagCommandType::setblendmode},
        {"sys_crossfadein", nullptr, &KagScenario::tag_sys_crossfadein, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
