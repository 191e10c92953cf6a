#pragma once
// The `Kag` module's two draws of a frame: the game pass renders the stage
// layers into the renderer's current screen buffer and composites it into
// the game target; the text pass renders the message window into the text
// target. The frames call both after an update that advanced the clock and
// then show the targets through the texture queries.
//
// Units: Kag_drawGame.cpp (the game pass) | Kag_drawHeld.cpp (held layers,
// the crossfade, overlays, transition animations) | Kag_drawTransitions.cpp
// (the rule, wave and scroll draws) | Kag_drawText.cpp (the text pass and
// the texture queries).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirel::app::krkrz {

class IKAGTransAnimation;
class KAGLayer;

namespace Kag {

// The game pass. Returns 1; nothing is drawn without a renderer.
std::int32_t DrawGameLayer();
// The text pass. 1, or 0 without a text layer; nothing is drawn (and 1
// returned) without a renderer.
std::int32_t DrawTextLayer();

// Updates and draws every overlay layer (category 5) in set order; one whose
// update answers false leaves the set. Returns 1.
std::int32_t drawOverlayLayers();
// Draws the layers a transition holds into the stage capture, made on the
// first call from the size and mode of the screen buffer not being drawn.
void drawCapturedLayers(const std::vector<std::shared_ptr<KAGLayer>>& held);
// Appends an animation that the game pass steps every frame until its
// update answers non-zero.
void addTransAnimation(std::shared_ptr<IKAGTransAnimation> animation);
std::size_t transAnimationCount();

// The GL name of a target's texture with its image and storage sizes; all
// zeros without a renderer, the buffer or its texture.
struct TargetTextureInfo {
    std::uint32_t texture = 0;
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::int32_t storageWidth = 0;
    std::int32_t storageHeight = 0;
};
// The text target.
TargetTextureInfo getScreenTextureInfo();
// The screen buffer the previous game pass finished.
TargetTextureInfo getExtraBufferTextureInfo();
// The game target (the composited stage).
TargetTextureInfo getExtraBufferTextureInfo2();

// Set by the calling frame before each draw: the window image layer is
// updated but not drawn.
void setWindowDrawSuppressed(bool on);

} // namespace Kag
} // namespace mirel::app::krkrz
