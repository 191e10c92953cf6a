// The draw of one dash frame: the origin, the background under the dash
// or the trail, the mode's limits, and the picture by one of three forms
// (along the path, zoomed about a centre, turned about a pivot).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGTransDash.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

using Matrix16 = std::array<float, 16>;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::int32_t kDefaultOpacity = 128;
constexpr std::uint32_t kBackgroundFlags = kDrawNearest | kDrawNoQuake;
// Path coordinates are 800-wide virtual units with y shrunk to 0.75.
constexpr float kVirtualWidth = 800.0f;
constexpr float kVirtualYScale = 0.75f;
// The trail buffers' margin (framebuffer mode 1) that mode 4 starts from.
constexpr float kTrailMargin = 60.0f;
// Mode 1 draws one frame per 33 ms of its time at most.
constexpr std::int32_t kDashFrameMs = 33;
constexpr std::int32_t kFrameCappedMode = 1;
constexpr std::int32_t kMarginOriginMode = 4;

// In these modes drawFrame ends a finished frame right after the background, without a picture,
// and answers 1.
bool isStillYMode(std::int32_t mode)
{
    return mode == 2 || mode == 3 || mode == 4 || mode == 5 || mode == 8;
}

// Modes whose origin does not follow the vertical offsets.
bool isLevelOriginMode(std::int32_t mode)
{
    return mode == 2 || mode == 3 || mode == 6;
}

// The shift sits in elements 12 and 13; drawFrame relies on this when it rewrites element 13 of
// the origin by itself.
Matrix16 translation(float x, float y)
{
    Matrix16 m = kIdentityMatrix;
    m[12] = x;
    m[13] = y;
    return m;
}

// The fallback serves an absent key and a value that is not finite, such as "inf" or "nan". Text
// with no leading number reads as 0, not as the fallback.
float realAttribute(const KAGAttributeMap& attributes, const char* key, float fallback)
{
    const char* value = findAttribute(attributes, key);
    if (value == nullptr) {
        return fallback;
    }
    const auto number = static_cast<float>(std::strtod(value, nullptr));
    return std::isfinite(number) ? number : fallback;
}

// The alpha is clamped before it is shifted, so that it cannot spill out of the top byte: 128
// gives 0x80FFFFFF, and 300 gives 0xFFFFFFFF.
std::uint32_t opacityColour(std::int32_t alpha)
{
    return (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24) | (kWhite & 0x00FFFFFFu);
}

std::uint32_t antiQuakeBit()
{
    return Kag::drawMode() & 1u;
}

// Script magnifications may be of any size: the pixel values saturate
// instead of overflowing the conversion.
std::int32_t toPixels(float value)
{
    constexpr auto kLimit = static_cast<float>(std::numeric_limits<std::int32_t>::max() / 2);
    return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit)) : 0;
}

// "c" (the given centre), a number, or 0 when absent.
struct Centre {
    float value = 0.0f;
    bool numeric = false;
};

// The caller passes its own centre for "c". The numeric mark tells the zoom and rotation code that
// y was written in script units and still needs the 0.75 scale, whereas a computed centre already
// fits the mesh.
Centre readCentre(const KAGAttributeMap& attributes, const char* key, float centre)
{
    const char* text = findAttribute(attributes, key);
    if (text == nullptr) {
        return {};
    }
    if (std::string_view(text) == "c") {
        return {centre, false};
    }
    return {realAttribute(attributes, key, 0.0f), true};
}

// The two screen buffers have indices 0 and 1. The result may be null, so callers test it before
// drawing.
FramebufferObject* otherScreenBuffer()
{
    return Renderer::screenBuffer(1 - Renderer::currentScreenIndex());
}

} // namespace

// Draws one frame and answers 1 when the mode ends before its picture, otherwise 0. With a trail,
// the frame is first drawn into the current trail buffer and then presented, so every way out has
// to pass through endTrailPass, which unbinds that buffer and puts the quake offsets back.
std::int32_t KAGTransDash::drawFrame(const Frame& frame)
{
    const float width = Renderer::intScreenWidth();
    Matrix16 trailMatrix = kIdentityMatrix;
    if (trail_) {
        trailbound_ = trail_->buffers[static_cast<std::size_t>(trail_->current)]->bind();
        savedquakex_ = Kag::quakeX();
        savedquakey_ = Kag::quakeY();
        // The quake is held at zero while drawing into the trail buffer, so that the shake is not
        // stored in a picture that later frames reuse.
        Kag::setQuakeOffsets(0, 0);
        if (frame.mode == kMarginOriginMode) {
            trailMatrix = translation((layer_.screenX() + kTrailMargin) / width,
                                      (kTrailMargin - layer_.screenY()) * kVirtualYScale / width);
        }
    }

    const float ox = layer_.drawOffset().x + static_cast<float>(decimalAttribute(attrs_, "offsetx", 0));
    // The vertical offset is divided by the screen width here, the horizontal one only when the
    // matrix is built; both end up as fractions of the width. An offset of 80 on a screen 800 wide
    // gives 0.1.
    const float oy = (layer_.drawOffset().y + static_cast<float>(decimalAttribute(attrs_, "offsety", 0))) / width;
    const bool flipY = Kag::checkPlayMode() || decimalAttribute(attrs_, "invy", 0) != 0;
    const bool level = isLevelOriginMode(frame.mode);
    Matrix16 origin = translation(ox / width, level ? 0.0f : (flipY ? -oy : oy));

    // The captured picture has priority over the layer's second mesh. With neither, the target
    // stays null and the picture is skipped, but the background and the presentation of the trail
    // still take place.
    ComponentMesh* target = nullptr;
    if (capture_) {
        target = &capture_->mesh();
        if (frame.mode == 3 || frame.mode == 6) {
            colormatrix_ = kIdentityMatrix;
        }
    } else if (layer_.meshes().size() > 1) {
        target = layer_.meshes()[1].get();
    }

    // This has to come before the picture, which is laid over it. With a trail it also sets the
    // written marks and the pending swap that the rest of the frame reads.
    drawBackground(frame);
    // Level modes ignore the flip setting: they take the negated offset while the dash runs and
    // drop to 0 on the finished frame.
    if (level) {
        origin[13] = frame.finished ? 0.0f : -oy;
    }
    const float irot = realAttribute(attrs_, "irot", 0.0f);
    const float rot = realAttribute(attrs_, "rot", 0.0f);

    if (frame.mode == kFrameCappedMode) {
        // The cap counts drawn frames, not elapsed time. A time of 330 allows 330 / 33 = 10
        // pictures, and the eleventh call answers 1; a time below 33 allows none.
        if (framecount_ >= frame.time / kDashFrameMs) {
            endTrailPass(nullptr, false);
            return 1;
        }
        ++framecount_;
    }
    if (isStillYMode(frame.mode) && frame.finished) {
        endTrailPass(nullptr, false);
        return 1;
    }
    // A trail takes no picture on the finished frame. Without one, the finished frame is still
    // drawn unless "transdraw" is set to something other than 0.
    const bool allowed = trail_ ? !frame.finished : (decimalAttribute(attrs_, "transdraw", 0) == 0 || !frame.finished);

    if (allowed && target != nullptr) {
        Pen pen;
        pen.mesh = target;
        // With a trail the origin is left out here, because endTrailPass applies it when it
        // presents the whole buffer; using it in both places would shift the picture twice.
        pen.matrix = trail_ ? trailMatrix.data() : origin.data();
        pen.flags = frame.copyframebuf ? kDrawNoColorMatrix : 0u;
        const bool written = trail_ && trail_->written[static_cast<std::size_t>(trail_->current)];
        // Kind 0 is a draw without a trail, kind 1 the first picture in a trail, kind 2 a picture
        // over earlier content. Only kind 1 is drawn in full white with blend 0; the other two use
        // the "opacity" value with blend 1. The written mark is read after drawBackground, which
        // may just have set it.
        const std::int32_t kind = !trail_ ? 0 : (frame.mode == kBackgroundTrailMode || written ? 2 : 1);
        if (kind == 1) {
            pen.colour = kWhite;
            pen.blend = 0;
        } else {
            pen.colour = opacityColour(decimalAttribute(attrs_, "opacity", kDefaultOpacity));
            pen.blend = 1;
        }
        pen.antioffset = getBoolAttribute(attrs_, "antioffset", nullptr, capture_ != nullptr);
        pen.aroundofs = getBoolAttribute(attrs_, "dsaroundofs", nullptr, capture_ != nullptr && capture_->mode() == 1);
        // A path of two or more points wins over the other forms, and "irot" and "rot" are then
        // ignored. A path with fewer points falls through to zoom or rotation.
        if (path_.size() >= 2) {
            drawPath(pen, frame.progress);
        } else if (irot == 0.0f && rot == 0.0f) {
            drawZoom(pen, frame.progress);
        } else {
            drawRotated(pen, frame.progress, irot, rot);
        }
    }
    endTrailPass(origin.data(), true);
    return 0;
}

void KAGTransDash::drawBackground(const Frame& frame)
{
    // Without a trail, the other screen buffer is the background, and it is drawn on the finished
    // frame too.
    if (!trail_) {
        if (FramebufferObject* other = otherScreenBuffer()) {
            other->mesh().drawWithMatrix(0, nullptr, kWhite, nullptr, 0.0f, 1.0f, kBackgroundFlags);
        }
        return;
    }
    if (frame.finished) {
        return;
    }
    // The two trail buffers take turns: the previous one holds the last frame's result and is
    // copied into the current one, so that pictures build up from frame to frame.
    TrailPair& pair = *trail_;
    const auto current = static_cast<std::size_t>(pair.current);
    const std::size_t previous = 1 - current;
    if (pair.written[previous]) {
        // The pair's pictures lie upside down to the stage's.
        ComponentMesh& mesh = pair.buffers[previous]->mesh();
        // The mesh belongs to the buffer and is used again when that buffer is presented, so its
        // own flip has to be put back after this draw.
        const std::int32_t flip = mesh.flipMask;
        mesh.flipMask = ComponentMesh::kFlipTopBottom;
        mesh.drawWithMatrix(0, nullptr, kWhite, nullptr, 0.0f, 1.0f, kBackgroundFlags);
        mesh.flipMask = flip;
        // The current buffer now carries the earlier pictures, which makes drawFrame blend the
        // next one over them.
        pair.written[current] = true;
    } else if (frame.mode == kBackgroundTrailMode) {
        if (FramebufferObject* other = otherScreenBuffer()) {
            other->mesh().drawWithMatrix(0, nullptr, kWhite, nullptr, 0.0f, 1.0f, kBackgroundFlags);
        }
    }
    // The swap is only requested here. It has to wait until endTrailPass has presented the current
    // buffer.
    pair.swapPending = true;
}

void KAGTransDash::drawPath(const Pen& pen, float progress)
{
    float px = 0.0f;
    float py = 0.0f;
    float z = 0.0f;
    // Without a spline only the first two points count, joined by a straight line.
    if (path_.size() == 2 || !spline_) {
        const DashPoint& from = path_[0];
        const DashPoint& to = path_[1];
        px = static_cast<float>(from.x) + static_cast<float>(to.x - from.x) * progress;
        py = static_cast<float>(from.y) + static_cast<float>(to.y - from.y) * progress;
        z = from.z + (to.z - from.z) * progress;
    } else {
        px = spline_->evaluate(progress, false);
        py = spline_->evaluate(progress, true);
        // Depth runs linearly between neighbouring points even where the position follows the
        // spline. With four points and a progress of 0.5 the index is 1.5, halfway between points
        // 1 and 2.
        const float index = static_cast<float>(path_.size() - 1) * progress;
        const auto at = static_cast<std::size_t>(index);
        // At the end there is no next point to blend with, so the last depth is used directly.
        if (progress >= 1.0f || at + 1 >= path_.size()) {
            z = path_.back().z;
        } else {
            const float between = index - static_cast<float>(at);
            z = path_[at].z + (path_[at + 1].z - path_[at].z) * between;
        }
    }
    // The opacity on a path comes from lastAttributes() rather than from the pen's colour.
    const std::int32_t alpha = decimalAttribute(lastAttributes(), "opacity", kDefaultOpacity);
    const float k = Renderer::intScreenWidth() / kVirtualWidth;
    // The depth is also the picture's scale, and the path offset shrinks as it grows. At z = 1 the
    // picture has full size at the layer's own position; at z = 0.5 on a screen 1600 wide, px =
    // 400 gives 400 * 0.5 * 2 = 400 pixels.
    const float x = px * (1.0f - z) * k + layer_.screenX();
    const float y = kVirtualYScale * py * (1.0f - z) * k + layer_.screenY();
    ComponentMesh& mesh = *pen.mesh;
    mesh.shaderName = "simple";
    mesh.setColorMatrix(colormatrix_.data());
    mesh.drawRect(pen.matrix, x, y, static_cast<float>(mesh.width()) * z, static_cast<float>(mesh.height()) * z,
                  opacityColour(alpha), pen.blend, pen.flags);
}

void KAGTransDash::drawZoom(const Pen& pen, float progress)
{
    ComponentMesh& mesh = *pen.mesh;
    const float screen = Renderer::intScreenWidth();
    const float toVirtual = kVirtualWidth / screen;
    const auto w = static_cast<float>(mesh.width());
    const auto h = static_cast<float>(mesh.height());
    const float mag = realAttribute(attrs_, "mag", 1.0f);
    const float imag = realAttribute(attrs_, "imag", 1.0f);
    const Centre cx = readCentre(attrs_, "cx", toVirtual * w / 2.0f);
    const Centre cy = readCentre(attrs_, "cy", toVirtual * h / 2.0f);
    const auto mx = static_cast<float>(decimalAttribute(attrs_, "mx", 0));
    const auto my = static_cast<float>(decimalAttribute(attrs_, "my", 0));
    const float m = imag + (mag - imag) * progress;
    // Shifting the corner by centre * (1 - m) keeps the centre in place while the size changes.
    // With a centre of 400, a width of 800 and m = 0.5, the picture spans 200 to 600, still
    // centred on 400.
    float px = (progress * mx + cx.value) * (1.0f - m);
    float py = (progress * my + cy.value) * (1.0f - m);
    if (cy.numeric) {
        py *= kVirtualYScale;
    }
    const float k = screen / kVirtualWidth;
    px *= k;
    py *= k;
    // With antioffset the layer's position is left out, so the rectangle is placed from the
    // screen's corner.
    if (!pen.antioffset) {
        px += layer_.screenX();
        py += layer_.screenY();
    }
    const std::uint32_t flags = pen.flags | antiQuakeBit() | (pen.aroundofs ? kDrawMarginShift : 0u);
    mesh.shaderName = "simple";
    mesh.setColorMatrix(colormatrix_.data());
    mesh.drawRect(pen.matrix, toPixels(px), toPixels(py), toPixels(w * m), toPixels(h * m), pen.colour, pen.blend,
                  flags);
}

void KAGTransDash::drawRotated(const Pen& pen, float progress, float irot, float rot)
{
    ComponentMesh& mesh = *pen.mesh;
    const float toVirtual = kVirtualWidth / Renderer::intScreenWidth();
    // Angles are written in whole turns and change sign here: 0.25 becomes minus a quarter turn in
    // radians.
    constexpr float kTurn = -2.0f * std::numbers::pi_v<float>;
    const float ai = irot * kTurn;
    const float ar = rot * kTurn;
    const float mag = realAttribute(attrs_, "mag", 1.0f);
    const float imag = realAttribute(attrs_, "imag", 1.0f);
    // With antioffset the pivot is taken from the layer's own corner.
    const float leftOffset = pen.antioffset ? layer_.screenX() * toVirtual : 0.0f;
    const float topOffset = pen.antioffset ? layer_.screenY() * toVirtual : 0.0f;
    const Centre cx = readCentre(attrs_, "cx", toVirtual * static_cast<float>(mesh.width()) / 2.0f - leftOffset);
    const Centre cy = readCentre(attrs_, "cy", toVirtual * static_cast<float>(mesh.height()) / 2.0f - topOffset);
    const auto mx = static_cast<float>(decimalAttribute(attrs_, "mx", 0));
    const auto my = static_cast<float>(decimalAttribute(attrs_, "my", 0));
    // The pivot stays in 800-wide units and drifts by "mx" and "my" as progress runs from 0 to 1.
    const float pivot[2] = {progress * mx + cx.value,
                            (progress * my + cy.value) * (cy.numeric ? kVirtualYScale : 1.0f)};
    mesh.shaderName = "simple";
    mesh.setColorMatrix(colormatrix_.data());
    mesh.drawWithMatrix(pen.blend, pen.matrix, pen.colour, pivot, ai + (ar - ai) * progress,
                        imag + (mag - imag) * progress, pen.flags | antiQuakeBit());
}

// Closes what drawFrame opened for the trail; without a trail it does nothing. When present is
// false, only the binding and the quake offsets are restored, and the buffers do not change
// places.
void KAGTransDash::endTrailPass(const float* origin, bool present)
{
    if (!trail_) {
        return;
    }
    TrailPair& pair = *trail_;
    FramebufferObject& buffer = *pair.buffers[static_cast<std::size_t>(pair.current)];
    if (trailbound_) {
        // The buffer has to be unbound before its own mesh is drawn below, since it would
        // otherwise be both source and target.
        buffer.unbind();
        trailbound_ = false;
    }
    Kag::setQuakeOffsets(savedquakex_, savedquakey_);
    if (!present) {
        return;
    }
    buffer.mesh().drawWithMatrix(0, origin, kWhite, nullptr, 0.0f, 1.0f, antiQuakeBit() | kDrawNearest);
    // Swapping after the draw makes the buffer just shown the previous one for the next frame's
    // drawBackground: current goes from 0 to 1, and buffer 0 becomes the source.
    if (pair.swapPending) {
        pair.written[static_cast<std::size_t>(pair.current)] = true;
        pair.current = 1 - pair.current;
        pair.swapPending = false;
    }
}

} // namespace mirel::app::krkrz
