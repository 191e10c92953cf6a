// The defocus animation: a layer blurred and displaced in, held and out
// again over the times of the "defocus" tag.
#include <cstdint>
#include <cstdlib>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KagStageServices.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// The display mode in which the "blur" value is used at a third.
constexpr std::int32_t kThirdBlurMode = 0;
constexpr std::int32_t kThirdBlurDivisor = 3;

void defocusInteger(const KAGAttributeMap& attributes, const char* key, std::int32_t& value)
{
    if (const char* text = findAttribute(attributes, key)) {
        value = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
    }
}

float defocusFraction(std::int64_t elapsed, std::int32_t whole)
{
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(whole));
}

} // namespace

KAGTransDefocus::KAGTransDefocus(KAGLayer& layer, const KAGAttributeMap& attributes) : layer_(layer), start_(Kag::now())
{
    if (const char* text = findAttribute(attributes, "displacement")) {
        displacement_ = static_cast<float>(std::strtod(text, nullptr));
    }
    defocusInteger(attributes, "blur", blur_);
    if (KagStageServices::installed().runtimeStage().storymode_ == kThirdBlurMode) {
        blur_ /= kThirdBlurDivisor;
    }
    defocusInteger(attributes, "otime", otime_);
    defocusInteger(attributes, "oaccel", oaccel_);
    defocusInteger(attributes, "ctime", ctime_);
    defocusInteger(attributes, "htime", htime_);
    defocusInteger(attributes, "haccel", haccel_);
    displacement_ *= 0.5f;
    capture_ = Renderer::captureOtherBuffer();
    // An opening time of 0 (or below) has already run: the hold starts open.
    if (otime_ <= 0) {
        value_ = 1.0f;
    }
}

KAGTransDefocus::~KAGTransDefocus() = default;

std::int32_t KAGTransDefocus::update()
{
    if (active_ != 0) {
        // Phase ends in 64 bits: script times may be as large as the clock.
        const std::int64_t t = std::int64_t{Kag::now()} - start_;
        const std::int64_t opened = otime_;
        const std::int64_t held = opened + ctime_;
        const std::int64_t closed = held + htime_;
        if (t < opened) {
            value_ = KagEasing::ease(defocusFraction(t, otime_), static_cast<float>(oaccel_));
        } else if (t < held) {
            // Holding: the value stays.
        } else if (htime_ > 0 && t <= closed) {
            value_ = 1.0f - KagEasing::ease(defocusFraction(t - held, htime_), static_cast<float>(haccel_));
        } else {
            value_ = 0.0f;
            active_ = 0;
        }
    }
    layer_.drawDefocus(value_, blur_, displacement_, *capture_);
    return 1;
}

} // namespace mirel::app::krkrz
