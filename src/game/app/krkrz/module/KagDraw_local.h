#pragma once
// Shared by the units of the `Kag` module's draws (KagDraw.h); nothing else
// includes it.
#include <memory>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"

namespace mirel::app::krkrz::Kag {

// Layer categories the passes tell apart.
inline constexpr std::int32_t kTextLayerCategory = 2;
inline constexpr std::int32_t kOverlayLayerCategory = 5;
// Bit 0 of the draw options (anti-quake), handed on as draw flag bit 0.
inline constexpr std::uint8_t kAntiQuakeBit = 1;
// The framebuffer mode whose buffers carry a margin: transitions draw
// without the quake offset there.
inline constexpr std::uint8_t kMarginFramebufMode = 1;
inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A layer a stage transition holds: a hold word of its first mesh is set,
// and the game pass draws it into the stage capture.
inline bool isHeld(const KAGLayer& layer)
{
    if (layer.meshes().empty()) {
        return false;
    }
    const ComponentMesh& mesh = *layer.meshes().front();
    return mesh.holdWords[0] != 0 || mesh.holdWords[1] != 0;
}
inline bool isLayerFore(const KAGLayer& layer)
{
    return layer.isLayerFore();
}
// Drawn again above a running transition (the petal effect layers).
inline bool staysAbove(const KAGLayer& layer)
{
    return layer.staysAbove();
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
// The three transition draws (Kag_drawTransitions.cpp): the capture
// through the rule image, the capture with the wave effect, and the front
// base layer sliding from the old picture to the new one.
void drawRuleTransition(FramebufferObject& capture);
void drawWaveTransition(FramebufferObject& capture);
void drawScrollTransition();
// Steps every transition animation once; finished ones leave the list.
void stepTransAnimations(KagModuleState& module);
// Depth testing on with GL_LEQUAL, fixed-function lighting off.
void setStageDepthState();

} // namespace mirel::app::krkrz::Kag
