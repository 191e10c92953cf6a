#include "game/app/krkrz/KAGTransAnimation.h"

#include <algorithm>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// 0 to 1 over the duration; a duration below 1 is over at once.
float progress(std::int32_t start, std::int32_t duration)
{
    if (duration < 1) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(Kag::now() - start) / static_cast<float>(duration), 0.0f, 1.0f);
}

} // namespace

KAGTransDash::KAGTransDash(KAGLayer& layer, std::int32_t start, std::int32_t duration)
    : layer_(layer), start_(start), duration_(duration)
{
    ++layer_.nooffset_;
    layer_.addTransitionMesh(nullptr);
}

KAGTransDash::KAGTransDash(KAGLayer& layer, const KAGTransDash& from)
    : layer_(layer), start_(from.start_), duration_(from.duration_), images_(from.images_)
{
    ++layer_.nooffset_;
}

KAGTransDash::~KAGTransDash()
{
    --layer_.nooffset_;
}

bool KAGTransDash::update(const float* matrix)
{
    std::copy(matrix, matrix + matrix_.size(), matrix_.begin());
    for (const std::array<float, 3>& image : images_) {
        layer_.drawDash({layer_.screenx_ + image[0], layer_.screeny_ + image[1], layer_.z_ + image[2]});
    }
    return Kag::now() - start_ < duration_;
}

KAGTransTVOff::KAGTransTVOff(KAGLayer& layer, std::int32_t duration, std::int32_t mode)
    : layer_(layer), start_(Kag::now()), duration_(duration), mode_(mode), source_(Renderer::captureCurrentBuffer())
{
}

KAGTransTVOff::~KAGTransTVOff() = default;

bool KAGTransTVOff::update()
{
    const float p = progress(start_, duration_);
    const float squeezeY = mode_ == 2 ? 0.0f : 0.5f * p;
    const float squeezeX = mode_ == 0 ? 0.0f : 0.5f * p;
    const std::array<float, 4> rect{squeezeX, squeezeY, 1.0f - squeezeX, 1.0f - squeezeY};
    const std::array<float, 4> black{0.0f, 0.0f, 0.0f, 1.0f};
    layer_.drawStretch(rect, black, *source_, false);
    running_ = p < 1.0f;
    return running_;
}

KAGTransDefocus::KAGTransDefocus(KAGLayer& layer, std::int32_t duration, std::int32_t blurLevel, float displacement)
    : layer_(layer),
      start_(Kag::now()),
      duration_(duration),
      blurLevel_(blurLevel),
      displacement_(displacement),
      source_(Renderer::captureCurrentBuffer())
{
}

KAGTransDefocus::~KAGTransDefocus() = default;

bool KAGTransDefocus::update()
{
    const float level = progress(start_, duration_);
    layer_.drawDefocus(level, blurLevel_, displacement_, *source_);
    running_ = level < 1.0f;
    return running_;
}

} // namespace mirel::app::krkrz
