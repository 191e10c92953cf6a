// The set-up of the effects that cut a picture into meshes: the falldown
// pieces and the two halves of a slide.
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGStageEffects.h"
#include "game/app/krkrz/base/KagRandom.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kFalldownPasses = 7;
constexpr std::int32_t kFalldownExchanges = 129;
// Start-time groups 0 to 14: group g holds g pieces and starts in the
// (g + 1)-th sixteenth of the duration; the last group takes the rest.
constexpr std::int32_t kFalldownGroups = 15;

float chance()
{
    return static_cast<float>(KagRandom::next()) / 32767.0f;
}

std::size_t randomIndex(std::size_t count)
{
    const auto index = static_cast<std::size_t>(chance() * static_cast<float>(count));
    return std::min(index, count - 1);
}

} // namespace

void KAGLayer::setupFalldown(const std::shared_ptr<ComponentTexture>& revealed,
                             const std::shared_ptr<ComponentTexture>& falling)
{
    setImageTexture(revealed, 0, 0);
    if (!falling) {
        return;
    }
    const std::int32_t revealedHeight = revealed ? revealed->height() : 0;
    std::vector<FalldownPiece> pieces;
    FalldownPiece whole;
    whole.width = falling->width();
    whole.height = falling->height();
    whole.limit = revealedHeight + falling->height();
    pieces.push_back(whole);
    for (std::int32_t pass = 0; pass < kFalldownPasses; ++pass) {
        for (std::size_t index = pieces.size(); index-- > 0;) {
            splitFalldownPiece(pieces, index, pass);
        }
    }
    for (std::int32_t i = 0; i < kFalldownExchanges; ++i) {
        const std::size_t a = randomIndex(pieces.size());
        const std::size_t b = randomIndex(pieces.size());
        std::swap(pieces[a], pieces[b]);
    }

    local_->falldownstep_ = local_->falldowntime_ / 16;
    // A piece falls the image's height in one step; a duration under 16 ms
    // counts as a step of 1 ms rather than dividing by zero.
    const float step = static_cast<float>(std::max(local_->falldownstep_, 1));
    local_->falldowngravity_ = static_cast<float>(falling->height()) / (step * step) * 2.0f;
    const float d = static_cast<float>(local_->falldowntime_) * 0.0625f;
    std::size_t next = 0;
    for (std::int32_t group = 0; group < kFalldownGroups; ++group) {
        for (std::int32_t i = 0; i < group && next < pieces.size(); ++i, ++next) {
            pieces[next].starttime =
                local_->falldownstart_ +
                static_cast<std::int32_t>(std::trunc(chance() * d + static_cast<float>(group) * d));
        }
    }
    for (; next < pieces.size(); ++next) {
        pieces[next].starttime =
            static_cast<std::int32_t>(std::trunc(chance() * d + 14.0f * d)) + local_->falldownstart_;
    }

    local_->falldownpieces_ = pieces;
    for (const FalldownPiece& piece : local_->falldownpieces_) {
        auto mesh = std::make_unique<ComponentMesh>(0);
        mesh->setTexture(falling, 0);
        mesh->buildSubRectQuad({piece.x, piece.y, piece.width, piece.height});
        meshes_.push_back(std::move(mesh));
    }
}

void KAGLayer::setupSlide(const std::shared_ptr<ComponentTexture>& image,
                          const std::shared_ptr<ComponentTexture>& second)
{
    if (meshes_.empty()) {
        return;
    }
    meshes_[0]->setTexture(image, 0);
    if (meshes_.size() < 3) {
        meshes_.push_back(std::make_unique<ComponentMesh>(0));
        meshes_.push_back(std::make_unique<ComponentMesh>(0));
    }
    meshes_[1]->setTexture(second, 0);
    meshes_[1]->buildHalfQuad(local_->slidevertical_ ? 2 : 0);
    meshes_[2]->setTexture(second, 0);
    meshes_[2]->buildHalfQuad(local_->slidevertical_ ? 3 : 1);
}

} // namespace mirel::app::krkrz
