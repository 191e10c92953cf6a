#pragma once
// Shared by the units of the `Kag` module's draws (KagDraw.h); nothing else
// includes it.
#include <memory>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KagModuleState.h"

namespace mirel::app::krkrz::Kag {

// Layer categories the passes tell apart.
inline constexpr std::int32_t kTextLayerCategory = 2;
inline constexpr std::int32_t kOverlayLayerCategory = 5;

// Stand-in: the layer marks of the stage transitions plug in here: the two
// hold words of a layer's first mesh (held while a transition captures it)
// and the stays-above flag of the petal layers. Until the layer and its
// meshes carry them, no layer is held and none is drawn again above a
// transition.
inline bool isHeld(const KAGLayer&)
{
    return false;
}
inline bool isLayerFore(const KAGLayer& layer)
{
    return layer.layerfore_;
}
inline bool staysAbove(const KAGLayer&)
{
    return false;
}

// Updates `layer` with the draw flag; a layer that answers false leaves the
// layer set (a removed base layer is replaced by a fresh "base").
void updateAndDraw(const std::shared_ptr<KAGLayer>& layer);

// The quake offset zeroed for one draw and restored at the scope's end;
// `keep` leaves it applied.
class QuakeOffsetPause {
public:
    QuakeOffsetPause(KagStageState& stage, bool keep);
    ~QuakeOffsetPause();
    QuakeOffsetPause(const QuakeOffsetPause&) = delete;
    QuakeOffsetPause& operator=(const QuakeOffsetPause&) = delete;

private:
    KagStageState& stage_;
    float x_;
    float y_;
};

// The crossfade's alpha at `now`: min(255, trunc(elapsed / duration x 255))
// with elapsed = now - start + offset; 0 before the start, and 255 for a
// duration of 0 or less, which a script can give.
std::uint32_t crossfadeAlpha(std::int32_t now, std::int32_t start, std::int32_t offset, std::int32_t duration);
// Draws the stage capture over the bound screen buffer with the crossfade's
// current alpha.
void drawCrossfade(KagModuleState& module);
// Steps every transition animation once; finished ones leave the list.
void stepTransAnimations(KagModuleState& module);
// Depth testing on with GL_LEQUAL, fixed-function lighting off.
void setStageDepthState();

} // namespace mirel::app::krkrz::Kag
