// The dash a layer holds (its timing and images).
#include "game/app/krkrz/KAGTransAnimation.h"

#include <algorithm>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/Kag.h"

namespace mirel::app::krkrz {

KAGTransDash::KAGTransDash(KAGLayer& layer, std::int32_t start, std::int32_t duration)
    : layer_(layer), start_(start), duration_(duration)
{
    // Raised by one rather than set, so dashes that overlap on one layer each hold the offsets off
    // until their own destructor lowers it again.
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
    // Tested after drawing, so the images are drawn on the last call too. With start 1000 and
    // duration 500, a clock of 1499 gives true and 1500 gives false.
    return Kag::now() - start_ < duration_;
}

} // namespace mirel::app::krkrz
