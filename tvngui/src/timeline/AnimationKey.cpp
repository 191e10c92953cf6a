/*
 * Fills the base part of a key from a layout element, another key or a template, and leads from a
 * key to the manager of its node. The specific key kinds call these functions and add their own
 * values.
 */
#include "AnimationKey.h"

#include "orlet/OlLogger.h"
#include "AnimationTrack.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"

#include "TimeLineNames.h"

namespace tvn::gui {

const GutElement* AnimationKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = element.findChild(timeline::kFrame);
    if (frame == nullptr) {
        return nullptr;
    }
    // Frame 45 at 30 frames per second gives 1.5 seconds. The rate must not be 0.
    time = frame->getFloat(0.0f) / context.fps;
    if (const GutElement* type = element.findChild(timeline::kInterpolationType)) {
        // A fallback of -1 tells an unknown word apart from a real easing of 0.
        constexpr std::int32_t kUnknown = -1;
        const std::int32_t value = type->getEasing(kUnknown);
        if (value == kUnknown) {
            orlet::OlLogger::warn("[tvngui] 未解決の補間タイプ");
        } else {
            interpolation = value;
        }
    }
    return frame;
}

void AnimationKey::copy(const AnimationKey& source, AnimationTrack* owner)
{
    track = owner;
    interpolation = source.interpolation;
    time = source.time;
    index = source.index;
}

void AnimationKey::initFrom(const KeyTemplate& source, AnimationTrack* owner)
{
    track = owner;
    interpolation = source.interpolation;
    // A key without a track or timeline still gets a time, at the default rate. The index is left
    // as it was.
    const NodeTimeLine* timeLine = owner != nullptr ? owner->getOwner() : nullptr;
    time = source.frame / (timeLine != nullptr ? timeLine->getFps() : NodeTimeLine::kDefaultFps);
}

GuiServices* AnimationKey::getGuiManager() const
{
    const NodeTimeLine* timeLine = track != nullptr ? track->getOwner() : nullptr;
    const GuiNode* node = timeLine != nullptr ? timeLine->getNode() : nullptr;
    return node != nullptr ? node->getGuiManager() : nullptr;
}

} // namespace tvn::gui
