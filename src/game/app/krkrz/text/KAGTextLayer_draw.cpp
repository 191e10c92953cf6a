// Glyph drawing: the glyph mesh in runs of one colour, each as shadow, 32
// edge stamps, body and destination-alpha mask; the ruby mesh in the
// colours of its base; then the cursors after the last shown glyph.
#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "game/app/krkrz/text/FreeTypeFont.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/krkrz/Renderer/ShaderStage.h"

namespace mirel::app::krkrz {
namespace {

using Vec4 = std::array<float, 4>;
// Puts the text layer's glyph and ruby meshes on screen with OpenGL and places the cursors behind
// the text. draw() shrinks both meshes in place, cuts the glyph mesh into runs and gives each to
// drawGlyphPasses, then hands the ruby mesh to drawRubyPasses, which finds its colours in the
// glyph mesh through links stored in the vertices. updateFrame() takes the other path: it advances
// the glyph levels through updateGlyphs and then draws the cursors. The passes share one blend
// state, so each sets its own equation and factors before it draws.
constexpr Vec4 kPlainScaling{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kShadowScaling{0.2f, 0.2f, 0.2f, 0.8f};
constexpr Vec4 kRubyEdgeScaling{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kShadowOffset = 6.0f;
constexpr std::int32_t kTriangles = 2;
constexpr std::uint32_t kRgbMask = 0xFFFFFFu;

// The three programs, looked up again only when the registry changes.
CachedProgram& fontProgram()
{
    static CachedProgram program("font");
    return program;
}
CachedProgram& edgeProgram()
{
    static CachedProgram program("fontedge");
    return program;
}
CachedProgram& maskProgram()
{
    static CachedProgram program("fontmask");
    return program;
}

// Elements 12 and 13 are the x and y translation of a column-major matrix, the layout OpenGL uses.
std::array<float, 16> shiftMatrix(float x, float y)
{
    std::array<float, 16> matrix = kIdentityMatrix;
    matrix[12] = x;
    matrix[13] = y;
    return matrix;
}

// Makes the program current with texture unit 0 and its colour scaling
// (a uniform of the vertex stage); null when it is not registered.
const ShaderProgram* useGlyphProgram(CachedProgram& cache, const Vec4& scaling)
{
    const ShaderProgram* program = cache.get();
    if (program == nullptr) {
        return nullptr;
    }
    // glUniform calls act on the program in use, so the program has to be made current before the
    // colour scaling is set.
    GlBackend::current().useProgram(program->m_Program);
    program->setUniformInt("texture", 0);
    if (const ShaderStage* stage = program->vertexStage()) {
        const std::int32_t location = ShaderStage::findLocation(stage->uniformLocations(), "uColorScaling");
        if (location >= 0) {
            GlBackend::current().uniform4fv(location, scaling.data());
        }
    }
    return program;
}

void drawWith(const ShaderProgram* program, const std::array<float, 16>& modelView,
              const std::vector<MeshVertex>& vertices)
{
    // A program that is not registered drops its own pass; the other passes of the run still draw.
    if (program != nullptr) {
        program->setModelView(modelView.data());
        program->draw(kTriangles, 0, vertices);
    }
}

// With GL_MAX, OpenGL ignores the blend factors and keeps the larger of source and destination in
// each channel, so the factors the callers pass along with GL_MAX have no effect.
void setBlend(std::uint32_t equation, std::uint32_t sourceColor, std::uint32_t destinationColor,
              std::uint32_t sourceAlpha, std::uint32_t destinationAlpha)
{
    GlBackend& gl = GlBackend::current();
    gl.blendEquation(equation);
    gl.blendFuncSeparate(sourceColor, destinationColor, sourceAlpha, destinationAlpha);
}

// Every stamp of an edge: `radii` radii from the first in steps of
// `radiusStep`, each at `angles` angles from -pi on in equal steps (so
// below pi). Counted, not summed in floats, to never add a stamp.
void drawStamps(const ShaderProgram* program, const std::vector<MeshVertex>& vertices, float firstRadius,
                float radiusStep, std::int32_t radii, std::int32_t angles)
{
    const float width = Renderer::intScreenWidth();
    const float height = Renderer::intScreenHeight();
    // Eight angles give steps of pi/4, from -pi up to 3pi/4; pi itself would repeat the first
    // stamp. Radius over width is a small shift because mesh positions span 2 across the screen:
    // radius 6 moves a stamp by 3/width of the full width.
    const double step = 2.0 * std::numbers::pi / angles;
    for (std::int32_t r = 0; r < radii; ++r) {
        const float radius = firstRadius + radiusStep * static_cast<float>(r);
        for (std::int32_t k = 0; k < angles; ++k) {
            const double angle = -std::numbers::pi + step * k;
            drawWith(program,
                     shiftMatrix(static_cast<float>(std::cos(angle)) * radius / width,
                                 static_cast<float>(std::sin(angle)) * radius / height),
                     vertices);
        }
    }
}

// The lowest byte becomes the first component, so 0x0000FF gives {1, 0, 0, 1}. The top byte is
// ignored and alpha is 1.
Vec4 colourScaling(std::uint32_t rgb)
{
    return {static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, 1.0f};
}

// The edge is darker than the text in some channel: the body is added.
bool edgeBelowText(std::uint32_t edge, std::uint32_t text)
{
    // One darker channel is enough: edge 0x0000FF under text 0x00FF00 counts as below, because the
    // middle byte 0x00 is less than 0xFF. Equal colours give false.
    for (std::uint32_t shift = 0; shift < 24; shift += 8) {
        if (((edge >> shift) & 0xFF) < ((text >> shift) & 0xFF)) {
            return true;
        }
    }
    return false;
}

// The colour word of glyph vertex `index`, when it is one.
const MeshVertex* glyphVertex(const std::vector<MeshVertex>& glyphs, float index)
{
    // The value -1 stands for "no link" and fails the range test, as does an index past the end of
    // the mesh, so callers get null for both.
    const auto i = static_cast<std::int64_t>(index);
    return i >= 0 && i < static_cast<std::int64_t>(glyphs.size()) ? &glyphs[static_cast<std::size_t>(i)] : nullptr;
}

// Slots 0 and 1 hold a vertex index as the bits of a float, written by setLink; slot 2 holds the
// edge colour and must not be read through here.
float linkOf(const MeshVertex& vertex, std::size_t slot)
{
    return std::bit_cast<float>(vertex.reserved[slot]);
}

} // namespace

float KAGTextLayer::displayScaleFactor()
{
    // The factor is computed at the first call and kept from then on. A displayScale of 2 gives
    // 0.5; zero or a negative value counts as 1, which also keeps the division valid.
    static const float factor = 1.0f / static_cast<float>(std::max(1, KagHost::current().storyState().displayScale));
    return factor;
}

float KAGTextLayer::designToTargetX()
{
    return Renderer::intScreenWidth() / 1920.0f;
}

float KAGTextLayer::designToTargetY()
{
    return Renderer::intScreenHeight() / 1080.0f;
}

float KAGTextLayer::textX(float penX) const
{
    // Only the layer's corner and margin are scaled from the 1920-wide design; the distance of the
    // pen from left_ is taken as it is. With left_ 100, margin 20 and a 1280 target, a pen at 100
    // lands on 120 * 2/3 = 80.
    return static_cast<float>(left_ + leftMargin_) * designToTargetX() + penX - static_cast<float>(left_);
}

float KAGTextLayer::textY(float penY) const
{
    return static_cast<float>(top_ + topMargin_) * designToTargetY() + penY - static_cast<float>(top_);
}

void KAGTextLayer::placePenAt(float x, float y)
{
    // The inverse of textX and textY.
    layout().penX = x * static_cast<float>(layout().screenWidth) -
                    static_cast<float>(left_ + leftMargin_) * designToTargetX() + static_cast<float>(left_);
    layout().penY = y * static_cast<float>(screenHeight_) - static_cast<float>(top_ + topMargin_) * designToTargetY() +
                    static_cast<float>(top_);
}

void KAGTextLayer::applyDisplayScale(std::vector<MeshVertex>& vertices)
{
    const float g = displayScaleFactor();
    if (g >= 1.0f) {
        return;
    }
    for (MeshVertex& vertex : vertices) {
        // The mesh shrinks towards the top left corner (-1, 1), which stays in place: at 0.5 the
        // corner (1, -1) moves to (0, 0). The vertices are changed in place, so a mesh that passes
        // through here twice shrinks twice.
        vertex.x = (vertex.x + 1.0f) * g - 1.0f;
        vertex.y = (vertex.y - 1.0f) * g + 1.0f;
    }
}

void KAGTextLayer::drawGlyphPasses(const std::vector<MeshVertex>& vertices, const ComponentTexture* texture) const
{
    if (vertices.empty()) {
        return;
    }
    GlBackend& gl = GlBackend::current();
    gl.disable(GL_DEPTH_TEST);
    gl.enable(GL_BLEND);
    RendererGL::bindComponentTexture(texture, 0, 0);
    // Both colours come from the first vertex and hold for the whole call, so the caller must pass
    // vertices of one text and edge colour. draw() cuts its runs for this, and buildGlyphQuads
    // writes one colour to a whole sprite.
    const std::uint32_t textColour = vertices.front().color & kRgbMask;
    const std::uint32_t edgeColour = vertices.front().reserved[2] & kRgbMask;
    whiteRun_ = vertices;
    for (MeshVertex& vertex : whiteRun_) {
        // Sets the three colour bytes to white and keeps the alpha byte, so the edge takes its
        // tint from colourScaling while still fading with its glyph.
        vertex.color |= kRgbMask;
    }
    if (reveal_.shadowOn) {
        // Positive y is up in mesh coordinates, so the negative y shift puts the shadow below and
        // to the right.
        setBlend(GL_MAX, GL_ZERO, GL_ZERO, GL_ONE, GL_ONE);
        drawWith(useGlyphProgram(fontProgram(), kShadowScaling),
                 shiftMatrix(kShadowOffset / Renderer::intScreenWidth(), -kShadowOffset / Renderer::intScreenHeight()),
                 vertices);
    }
    // The 32 stamps, at radii 3, 4, 5 and 6, overlap heavily. Taking the maximum keeps the
    // strongest value per pixel, where adding would pile the overlaps up.
    setBlend(GL_MAX, GL_ZERO, GL_ZERO, GL_ONE, GL_ONE);
    drawStamps(useGlyphProgram(edgeProgram(), colourScaling(edgeColour)), whiteRun_, 3.0f, 1.0f, 4, 8);
    // A body brighter than the edge in some channel can be added on top of it. Where the edge is
    // at least as bright in all channels, adding could not bring the text colour out, so the body
    // is alpha blended over the edge instead.
    if (edgeBelowText(edgeColour, textColour)) {
        setBlend(GL_FUNC_ADD, GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    } else {
        gl.blendEquation(GL_FUNC_ADD);
        gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawWith(useGlyphProgram(fontProgram(), kPlainScaling), kIdentityMatrix, vertices);
    // These factors leave the colour on screen untouched and replace the destination alpha with
    // what the mask program writes. This pass comes last, because the passes before it also change
    // the alpha.
    setBlend(GL_FUNC_ADD, GL_ZERO, GL_ONE, GL_ONE, GL_ZERO);
    drawWith(useGlyphProgram(maskProgram(), kPlainScaling), kIdentityMatrix, vertices);
}

void KAGTextLayer::drawRubyPasses(const ComponentTexture* texture) const
{
    // The colours are written into the ruby mesh itself. Depth test and blending are not set here:
    // draw() reaches this only after at least one glyph run, whose drawGlyphPasses has set both.
    std::vector<MeshVertex>& ruby = rubyMesh_->mutableVertices();
    const std::vector<MeshVertex>& glyphs = glyphMesh_->vertices();
    // Ruby takes its base's colour: of the two linked vertices the smaller
    // colour word, else the one that exists.
    for (MeshVertex& vertex : ruby) {
        const MeshVertex* before = glyphVertex(glyphs, linkOf(vertex, 0));
        const MeshVertex* after = glyphVertex(glyphs, linkOf(vertex, 1));
        if (before != nullptr && after != nullptr) {
            // Alpha is the top byte of the word, so the more transparent vertex wins before colour
            // matters: of 0x80FFFFFF and 0xFF0000FF the first is taken. Ruby is therefore no more
            // opaque than either linked glyph. With no link at all, the vertex keeps the colour
            // buildGlyphQuads gave it.
            vertex.color = std::min(before->color, after->color);
        } else if (before != nullptr || after != nullptr) {
            vertex.color = (before != nullptr ? before : after)->color;
        }
    }
    RendererGL::bindComponentTexture(texture, 0, 0);
    setBlend(GL_MAX, GL_ZERO, GL_ZERO, GL_ONE, GL_ONE);
    // Ruby gets a black edge from 40 stamps, at radii 3.5, 4, 4.5 and 5 with ten angles each, and
    // has no shadow pass.
    drawStamps(useGlyphProgram(edgeProgram(), kRubyEdgeScaling), ruby, 3.5f, 0.5f, 4, 10);
    setBlend(GL_FUNC_ADD, GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    drawWith(useGlyphProgram(fontProgram(), kPlainScaling), kIdentityMatrix, ruby);
    setBlend(GL_FUNC_ADD, GL_ZERO, GL_ONE, GL_ONE, GL_ZERO);
    drawWith(useGlyphProgram(maskProgram(), kPlainScaling), kIdentityMatrix, ruby);
}

void KAGTextLayer::draw()
{
    std::vector<MeshVertex>& glyphs = glyphMesh_->mutableVertices();
    // Without glyph vertices nothing is drawn, ruby included, and the GL state stays as it was.
    if (glyphs.empty()) {
        return;
    }
    applyDisplayScale(glyphs);
    applyDisplayScale(rubyMesh_->mutableVertices());
    const std::shared_ptr<ComponentTexture> page =
        textFont_ != nullptr ? GlyphAtlas::getPageTexture(static_cast<std::uint32_t>(textFont_->pixelSize())) : nullptr;
    // Runs of one text and edge colour share their passes.
    for (std::size_t start = 0; start < glyphs.size();) {
        // The alpha byte is left out of the comparison, so glyphs at different fade levels still
        // share a run. Runs are contiguous, which keeps the drawing order: colours A, B, A give
        // three runs.
        const std::uint32_t colour = glyphs[start].color & kRgbMask;
        const std::uint32_t edge = glyphs[start].reserved[2] & kRgbMask;
        std::size_t end = start + 1;
        while (end < glyphs.size() && (glyphs[end].color & kRgbMask) == colour &&
               (glyphs[end].reserved[2] & kRgbMask) == edge) {
            ++end;
        }
        // run_ is a member so that its storage is reused from run to run.
        run_.assign(glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                    glyphs.begin() + static_cast<std::ptrdiff_t>(end));
        drawGlyphPasses(run_, page.get());
        start = end;
    }
    if (!rubyMesh_->vertices().empty()) {
        const std::shared_ptr<ComponentTexture> rubyPage =
            rubyFont_ != nullptr ? GlyphAtlas::getPageTexture(static_cast<std::uint32_t>(rubyFont_->pixelSize()))
                                 : nullptr;
        drawRubyPasses(rubyPage.get());
    }
    GlBackend& gl = GlBackend::current();
    if (reveal_.quadOverlay) {
        // The local pointer keeps the texture alive until the overlay is drawn. The whole glyph
        // mesh is drawn again over the text, in one call whatever its colours.
        const std::shared_ptr<ComponentTexture> red = ComponentTexture::makeRed();
        RendererGL::bindComponentTexture(red.get(), 0, 0);
        gl.blendEquation(GL_FUNC_ADD);
        gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawWith(useGlyphProgram(fontProgram(), kPlainScaling), kIdentityMatrix, glyphs);
    }
    // Leaves no texture or program bound and sets plain alpha blending, so that later drawing does
    // not inherit the mask pass's factors.
    RendererGL::bindComponentTexture(nullptr, 0, 0);
    gl.useProgram(0);
    gl.enable(GL_BLEND);
    setBlend(GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
    RendererGL::checkGLError("KAGTextLayer::draw", __FILE__, __LINE__);
}

bool KAGTextLayer::updateFrame(bool drawIt)
{
    // The base class is passed false whatever drawIt says. On this path drawIt also decides
    // whether the reveal moves on, since updateAndDrawCursor calls updateGlyphs.
    if (!KAGLayer::updateFrame(false)) {
        return false;
    }
    if (drawIt) {
        updateAndDrawCursor();
    }
    return true;
}

void KAGTextLayer::updateAndDrawCursor()
{
    const std::shared_ptr<KagScenario> scenario = Kag::runningScenario();
    if (!isVisible() || (scenario != nullptr && scenario->playState() == KagScenario::kReplayingLastPage)) {
        return;
    }
    const auto count = static_cast<std::int32_t>(displayedEntries().size());
    // updateGlyphs lets the first entry of its range start without waiting for an earlier one, so
    // two ranges reveal side by side: with a split at 10 of 30 entries, entries 0 and 10 advance
    // in the same frame. A split of 0, or at or past the end, gives a single range.
    if (splitIndex_ > 0 && splitIndex_ < count) {
        updateGlyphs(0, static_cast<std::size_t>(splitIndex_));
        updateGlyphs(static_cast<std::size_t>(splitIndex_), static_cast<std::size_t>(count));
    } else {
        updateGlyphs(0, static_cast<std::size_t>(count));
    }
    // The result is null until the last base glyph is fully shown, which holds the cursors back
    // during the reveal.
    if (const text::TextGlyphEntry* last = findLastShownGlyph()) {
        drawCursors(*last);
    }
}

void KAGTextLayer::drawCursors(const text::TextGlyphEntry& last)
{
    const auto& pen = layout();
    // Just after a line break the cursor stands at the new line's start.
    float x = textX(static_cast<float>(left_));
    float y = textY(pen.penY + static_cast<float>(pen.lineHeight));
    // The line start is used when the pen is at or left of left_ and newLinePending is set;
    // otherwise the cursor follows the last glyph, whose glyph pointer must not be null.
    if (pen.penX > static_cast<float>(left_) || !pen.newLinePending) {
        const text::TextGlyph& glyph = *last.glyph;
        float advance = static_cast<float>(glyph.advance) * glyph.scale;
        if ((last.flags & text::TextGlyphEntry::kItalic) != 0) {
            // Leaves room for the slant: an advance of 40 at an italicRate of 0.25 becomes 50.
            advance *= 1.0f + pen.italicRate;
        }
        const char16_t code = glyph.code;
        // For these codes the advance is counted from the glyph's left edge, for the others from
        // centreX itself. With centreX 100, width 40 and scale 1 the start is 80 instead of 100.
        const bool fromLeftEdge =
            (code >= 0x20A0 && code <= 0x20A5) || code == 0x21AC || (code >= 0x21BB && code <= 0x21BE);
        const float glyphX =
            fromLeftEdge ? glyph.centreX - static_cast<float>(glyph.width) * 0.5f * glyph.scale : glyph.centreX;
        // Layout y grows downwards and top is the height of the glyph above its baseline. With
        // centreY 100, height 40 and top 30 the glyph spans 80 to 120 and its baseline is at 110.
        const float baseline =
            glyph.centreY + (static_cast<float>(glyph.top) - static_cast<float>(glyph.height) / 2.0f) * glyph.scale;
        x = textX(glyphX + advance);
        y = textY(baseline);
    }
    const float rendererWidth = Renderer::intScreenWidth();
    const float rendererHeight = Renderer::intScreenHeight();
    const auto frameScale = static_cast<float>(KagHost::current().storyState().displayScale);
    // Moves from layout pixels to renderer pixels with the origin at the centre: x 960 of 1920 on
    // a 1280 renderer gives 640 - 640 = 0. At a displayScale of 2 the shift is the full width,
    // which gives -640.
    const float screenX = x * rendererWidth / static_cast<float>(pen.screenWidth) - rendererWidth * frameScale / 2.0f;
    float screenY = y * rendererHeight / static_cast<float>(screenHeight_) - rendererHeight * frameScale / 2.0f;
    if (lineOffsetMode_ == 1) {
        screenY -= static_cast<float>(pen.lineHeight);
    }
    const auto size = static_cast<float>(record_.textSizePx);
    if (reveal_.pageCursorOn) {
        pageCursor_->draw(screenX, screenY, size, displayScaleFactor());
    }
    // The line cursor gives way to the page cursor. Visibility is asked after the page cursor's
    // own draw call, so the state it has then decides.
    if (!pageCursor_->isVisible()) {
        lineCursor_->draw(screenX, screenY, size, displayScaleFactor());
    }
}

} // namespace mirel::app::krkrz
