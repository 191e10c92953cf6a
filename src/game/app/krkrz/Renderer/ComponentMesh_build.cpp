// The quad builders of ComponentMesh. Positions are worked out in window
// pixels around the screen centre (y up) and then converted to clip units;
// texture coordinates are image pixels over the storage size. Vertex order
// left-top, left-bottom, right-top, right-bottom (a triangle strip), except
// for the framebuffer quad.
#include "game/app/krkrz/Renderer/ComponentMesh.h"

#include <utility>

#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// Serves both positions and texture ranges: with y up, a position's top is the larger value, while
// a texture range's top is normally the smaller.
struct Rect {
    float left;
    float top;
    float right;
    float bottom;
};

// Window pixels to clip units: doubled and divided by (int)W.
float pixelsToClip(float pixels)
{
    // With W = 1280, x = 640 becomes 1.0 and y = 360 becomes 0.5625; dividing both by W keeps
    // pixels square.
    return pixels * 2.0f / Renderer::intScreenWidth();
}

// Pairs each corner's position with its texture coordinate; index 2 and up is right, odd is
// bottom. Only positions pass through convert. Colour and slot 1 coordinates are left for
// finishQuad.
std::array<MeshVertex, 4> quadOf(const Rect& position, const Rect& uv, float (*convert)(float))
{
    std::array<MeshVertex, 4> quad{};
    const float xs[4] = {position.left, position.left, position.right, position.right};
    const float ys[4] = {position.top, position.bottom, position.top, position.bottom};
    const float us[4] = {uv.left, uv.left, uv.right, uv.right};
    const float vs[4] = {uv.top, uv.bottom, uv.top, uv.bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].x = convert(xs[i]);
        quad[i].y = convert(ys[i]);
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
    return quad;
}

// The builders divide by the storage width, so a texture without storage is turned away before any
// arithmetic.
bool usable(const ComponentTexture* texture)
{
    return texture != nullptr && texture->storageWidth() != 0;
}

// What the builders read of a picture: its scale, image and storage sizes.
struct ImageSize {
    // The builders unpack these fields by position in structured bindings, so reordering them
    // would silently swap values there.
    float s;
    float iw;
    float ih;
    float sw;
    float sh;
};

ImageSize imageSizeOf(const ComponentTexture& t)
{
    return {t.scale(), static_cast<float>(t.width()), static_cast<float>(t.height()),
            static_cast<float>(t.storageWidth()), static_cast<float>(t.storageHeight())};
}

} // namespace

void ComponentMesh::maskRange(float& right, float& bottom) const
{
    const ComponentTexture* mask = textures_[1].get();
    if (mask == nullptr) {
        right = 1.0f;
        bottom = 1.0f;
        return;
    }
    // An 800 pixel wide mask in 1024 pixel storage ends at 0.78125, which keeps the padding beyond
    // the image out of the quad. Both storage sizes must be nonzero.
    right = static_cast<float>(mask->width()) / static_cast<float>(mask->storageWidth());
    bottom = static_cast<float>(mask->height()) / static_cast<float>(mask->storageHeight());
}

// Completes a quad whose positions and slot 0 coordinates are set, then uploads it. Flips swap
// coordinates between vertices and leave positions alone, so the strip order holds; both flips
// together turn the picture by 180 degrees. The quad must be freshly built, since a second pass
// would undo the slot 0 flips.
void ComponentMesh::finishQuad(std::array<MeshVertex, 4>& quad, std::uint32_t color, float maskRight, float maskBottom)
{
    const float mus[4] = {0.0f, 0.0f, maskRight, maskRight};
    const float mvs[4] = {0.0f, maskBottom, 0.0f, maskBottom};
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].mu = mus[i];
        quad[i].mv = mvs[i];
        quad[i].color = color;
    }
    // Left and right are vertices {0, 1} and {2, 3}; top and bottom {0, 2} and {1, 3}.
    if ((flipMask & kFlipLeftRight) != 0) {
        std::swap(quad[0].u, quad[2].u);
        std::swap(quad[1].u, quad[3].u);
    }
    if ((flipMask & kFlipTopBottom) != 0) {
        std::swap(quad[0].v, quad[1].v);
        std::swap(quad[2].v, quad[3].v);
    }
    if ((maskFlip & kFlipLeftRight) != 0) {
        std::swap(quad[0].mu, quad[2].mu);
        std::swap(quad[1].mu, quad[3].mu);
    }
    if ((maskFlip & kFlipTopBottom) != 0) {
        std::swap(quad[0].mv, quad[1].mv);
        std::swap(quad[2].mv, quad[3].mv);
    }
    // The size is read again so that width() and height() follow a texture whose size or scale
    // changed after setTexture.
    if (textures_[0]) {
        takeSizeFrom(*textures_[0]);
    }
    uploadQuad(quad);
}

void ComponentMesh::finishMaskedQuad(std::array<MeshVertex, 4>& quad, std::uint32_t color)
{
    float maskRight = 0.0f;
    float maskBottom = 0.0f;
    maskRange(maskRight, maskBottom);
    finishQuad(quad, color, maskRight, maskBottom);
}

// Works on vertices_, so finishQuad must have filled it with four vertices first. The coordinates
// are overwritten, not swapped, so the flips have to be worked out again here.
void ComponentMesh::setMaskEdges(float left, float top, float right, float bottom)
{
    const bool flipU = (maskFlip & kFlipLeftRight) != 0;
    const bool flipV = (maskFlip & kFlipTopBottom) != 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The inequality acts as an exclusive or: vertex 0 is on the left, but with flipU set it
        // takes the right edge.
        vertices_[i].mu = ((i >= 2) != flipU) ? right : left;
        vertices_[i].mv = ((i % 2 == 1) != flipV) ? bottom : top;
    }
    refreshBuffer();
}

// The margin enlarges the quad without stretching the picture: positions grow by m window pixels
// and texture coordinates by m / s image pixels. At scale 2, width 100 and margin 10, x runs from
// -110 to 110 and u from -5 / sw to 105 / sw, so sampling goes beyond the image.
void ComponentMesh::buildCenteredQuad(std::uint32_t color, std::int32_t margin, bool ignoreOffset)
{
    const ComponentTexture* t = textures_[0].get();
    if (!usable(t)) {
        return;
    }
    const auto [s, iw, ih, sw, sh] = imageSizeOf(*t);
    // The shift moves the quad sideways only; the texture range does not follow it.
    const float ox = ignoreOffset ? 0.0f : t->correctionShift;
    const auto m = static_cast<float>(margin);
    const Rect position{-s * iw / 2.0f + ox - m, s * ih / 2.0f + m, s * iw / 2.0f + ox + m, -s * ih / 2.0f - m};
    const Rect uv{(-m / s) / sw, (-m / s) / sh, (iw + m / s) / sw, (ih + m / s) / sh};
    // A scaled-size texture is placed in window pixels; any other keeps a
    // visible height of 960 units whatever the window.
    std::array<MeshVertex, 4> quad =
        (t->flags & ComponentTexture::kFlagScaledSize) != 0
            ? quadOf(position, uv, pixelsToClip)
            : quadOf(position, uv, [](float p) {
                  // Position 480 always lands on the window's upper edge: at 1280 x 720 it gives
                  // 0.5625, the same as pixelsToClip(360).
                  return p * 2.0f * (Renderer::intScreenHeight() / Renderer::intScreenWidth()) / 960.0f;
              });
    finishMaskedQuad(quad, color);
}

// Takes separate margins per axis, and unlike buildCenteredQuad it uses window pixels whatever the
// texture's flags say and fixes the vertex colour to white.
void ComponentMesh::buildCenteredQuadOffset(std::int32_t marginX, std::int32_t marginY, bool ignoreOffset)
{
    const ComponentTexture* t = textures_[0].get();
    if (!usable(t)) {
        return;
    }
    const auto [s, iw, ih, sw, sh] = imageSizeOf(*t);
    const float ox = ignoreOffset ? 0.0f : t->correctionShift;
    const auto mx = static_cast<float>(marginX);
    const auto my = static_cast<float>(marginY);
    const Rect position{-s * iw / 2.0f + ox - mx, s * ih / 2.0f + my, s * iw / 2.0f + ox + mx, -s * ih / 2.0f - my};
    const Rect uv{(-mx / s) / sw, (-my / s) / sh, (iw + mx / s) / sw, (ih + my / s) / sh};
    std::array<MeshVertex, 4> quad = quadOf(position, uv, pixelsToClip);
    finishMaskedQuad(quad, 0xFFFFFFFFu);
}

void ComponentMesh::buildBottomExtendedQuad(std::int32_t extra)
{
    const ComponentTexture* t = textures_[0].get();
    if (!usable(t)) {
        return;
    }
    const auto [s, iw, ih, sw, sh] = imageSizeOf(*t);
    const float ox = t->correctionShift;
    const auto e = static_cast<float>(extra);
    // Only the lower edge moves, by e window pixels, and v grows by e / s to match, so the picture
    // above keeps its place and scale.
    const Rect position{-s * iw / 2.0f + ox, s * ih / 2.0f, s * iw / 2.0f + ox, -s * ih / 2.0f - e};
    const Rect uv{0.0f, 0.0f, iw / sw, (ih + e / s) / sh};
    std::array<MeshVertex, 4> quad = quadOf(position, uv, pixelsToClip);
    finishMaskedQuad(quad, 0xFFFFFFFFu);
}

// Spans the window plus a margin instead of the picture, and extends the texture range so that the
// picture still appears at its centred place. Slot 1 gets its own range, which finishQuad alone
// cannot express because it starts at 0.
void ComponentMesh::buildRuleQuad(float shift)
{
    const ComponentTexture* t = textures_[0].get();
    if (!usable(t)) {
        return;
    }
    constexpr float kMargin = 100.0f;
    ComponentTexture* rule = textures_[1].get();
    if (rule != nullptr) {
        // This is written into the shared texture itself, so it outlasts this build and affects
        // other users of the same rule image.
        rule->wrapMode = 1;
    }
    const auto [s, iw, ih, sw, sh] = imageSizeOf(*t);
    const float ox = t->correctionShift;
    // W is cut to an integer and halved as one, so 1281 gives 640.
    const auto halfW = static_cast<float>(static_cast<std::int32_t>(Renderer::intScreenWidth()) / 2);
    const Rect position{-halfW + shift - kMargin, s * ih / 2.0f + kMargin, halfW + kMargin, -s * ih / 2.0f - kMargin};
    const float imageLeft = -s * iw / 2.0f + ox;
    const float imageRight = s * iw / 2.0f + ox;
    // Each u is the distance from the picture's left edge in image pixels. With halfW 640, no
    // shift, and a 1000 pixel picture at scale 1 and no correction, the quad's left edge is -740
    // and the picture's -500, giving -240; the right edge gives 1240.
    const Rect uv{((-halfW + shift - imageLeft - kMargin) / s) / sw, (-kMargin / s) / sh,
                  (iw + (halfW - imageRight + kMargin) / s) / sw, (ih + kMargin / s) / sh};
    std::array<MeshVertex, 4> quad = quadOf(position, uv, pixelsToClip);
    // The rule picture lies over the window pixel for pixel, with the same margin.
    float maskLeft = 0.0f;
    float maskTop = 0.0f;
    float maskRight = 1.0f;
    float maskBottom = 1.0f;
    if (rule != nullptr) {
        const float r = rule->scale();
        // These ratios convert nominal pixels to stored ones. A rule stored 640 wide for a nominal
        // 1280, at scale 1 in 1024 storage, ends at 0.5 x 1380 / 1024, about 0.674, for a 1280
        // window.
        const float fx = static_cast<float>(rule->width()) / static_cast<float>(rule->nominalWidth());
        const float fy = static_cast<float>(rule->height()) / static_cast<float>(rule->nominalHeight());
        const auto rsw = static_cast<float>(rule->storageWidth());
        const auto rsh = static_cast<float>(rule->storageHeight());
        maskLeft = fx * (-kMargin / r) / rsw;
        maskRight = fx * ((Renderer::intScreenWidth() + kMargin) / r) / rsw;
        maskTop = fy * (-kMargin / r) / rsh;
        maskBottom = fy * ((Renderer::intScreenHeight() + kMargin) / r) / rsh;
    }
    finishQuad(quad, 0xFFFFFFFFu, maskRight, maskBottom);
    // finishQuad starts slot 1 at 0; the rule's margin moves its near edges.
    setMaskEdges(maskLeft, maskTop, maskRight, maskBottom);
}

// Cuts position, image pixels and mask range at the same middle line so the three stay aligned.
// Half 1 of an 800 pixel picture at scale 1 covers x 0 to 400 and image pixels 400 to 800. Flips
// act within the half: a flipped left half shows the same pixels mirrored.
void ComponentMesh::buildHalfQuad(std::int32_t half)
{
    const ComponentTexture* t = textures_[0].get();
    if (!usable(t)) {
        return;
    }
    const auto [s, iw, ih, sw, sh] = imageSizeOf(*t);
    const float ox = t->correctionShift;
    float maskRight = 0.0f;
    float maskBottom = 0.0f;
    maskRange(maskRight, maskBottom);
    Rect position{-s * iw / 2.0f, s * ih / 2.0f, s * iw / 2.0f, -s * ih / 2.0f};
    Rect pixels{0.0f, 0.0f, iw, ih};
    Rect mask{0.0f, 0.0f, maskRight, maskBottom};
    switch (half) {
    case 0:
        position.right = 0.0f;
        pixels.right = iw / 2.0f;
        mask.right = maskRight / 2.0f;
        break;
    case 1:
        position.left = 0.0f;
        pixels.left = iw / 2.0f;
        mask.left = maskRight / 2.0f;
        break;
    case 2:
        position.bottom = 0.0f;
        pixels.bottom = ih / 2.0f;
        mask.bottom = maskBottom / 2.0f;
        break;
    case 3:
        position.top = 0.0f;
        pixels.top = ih / 2.0f;
        mask.top = maskBottom / 2.0f;
        break;
    default:
        // All four corners coincide, so nothing is rasterised, yet the quad is still uploaded and
        // the size taken.
        position = {0.0f, 0.0f, 0.0f, 0.0f};
        break;
    }
    // The shift comes after the cut because the cases set the inner edge to 0, the picture's own
    // centre; added earlier, it would be lost on that edge.
    position.left += ox;
    position.right += ox;
    const Rect uv{pixels.left / sw, pixels.top / sh, pixels.right / sw, pixels.bottom / sh};
    std::array<MeshVertex, 4> quad = quadOf(position, uv, pixelsToClip);
    finishQuad(quad, 0xFFFFFFFFu, mask.right, mask.bottom);
    // Only the right and bottom halves start away from 0; for the others finishQuad's range is
    // already right and a second upload is saved.
    if (mask.left != 0.0f || mask.top != 0.0f) {
        setMaskEdges(mask.left, mask.top, mask.right, mask.bottom);
    }
}

// The rectangle is not clamped to the image, and correctionShift is not applied. The mesh still
// reports the whole texture's size, because finishQuad reads it from slot 0.
void ComponentMesh::buildSubRectQuad(const std::array<std::int32_t, 4>& rect)
{
    const ComponentTexture* t = textures_[0].get();
    if (!usable(t)) {
        return;
    }
    const auto [s, iw, ih, sw, sh] = imageSizeOf(*t);
    const auto x = static_cast<float>(rect[0]);
    const auto y = static_cast<float>(rect[1]);
    const auto w = static_cast<float>(rect[2]);
    const auto h = static_cast<float>(rect[3]);
    // For a 400 x 300 image at scale 1, the rectangle (100, 50, 200, 100) gives x from -100 to 100
    // and y from 100 down to 0.
    const float left = s * x - s * iw / 2.0f;
    const float top = s * ih / 2.0f - s * y;
    const Rect position{left, top, left + s * w, top - s * h};
    const Rect uv{x / sw, y / sh, (x + w) / sw, (y + h) / sh};
    std::array<MeshVertex, 4> quad = quadOf(position, uv, pixelsToClip);
    // Slot 1 spans its whole storage here, without the image ratio that maskRange would apply.
    finishQuad(quad, 0xFFFFFFFFu, 1.0f, 1.0f);
}

// Bypasses finishQuad, so neither flip mask has an effect, and colour and slot 1 coordinates keep
// the values of a default MeshVertex.
void ComponentMesh::buildQuadFromTexture()
{
    const ComponentTexture* t = textures_[0].get();
    if (!usable(t)) {
        return;
    }
    const auto [s, iw, ih, sw, sh] = imageSizeOf(*t);
    const float u = iw / sw;
    const float v = ih / sh;
    // Left-bottom, left-top, right-bottom, right-top: a framebuffer's rows
    // run upwards, so v grows towards the top.
    const float xs[4] = {-s * iw / 2.0f, -s * iw / 2.0f, s * iw / 2.0f, s * iw / 2.0f};
    const float ys[4] = {-s * ih / 2.0f, s * ih / 2.0f, -s * ih / 2.0f, s * ih / 2.0f};
    const float us[4] = {0.0f, 0.0f, u, u};
    const float vs[4] = {0.0f, v, 0.0f, v};
    std::array<MeshVertex, 4> quad{};
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].x = pixelsToClip(xs[i]);
        quad[i].y = pixelsToClip(ys[i]);
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
    // finishQuad would normally refresh the size, so it is done by hand before the upload.
    takeSizeFrom(*t);
    uploadQuad(quad);
}

} // namespace mirel::app::krkrz
