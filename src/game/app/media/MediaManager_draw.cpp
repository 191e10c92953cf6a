// The game media manager's picture: the movie letterboxed into the screen
// area, the still picture over the whole area, and the quad both are drawn
// with.
#include <GL/gl.h>

#include <cmath>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/Movie.h"
#include "game/app/math/Color.h"
#include "game/app/media/MediaManager.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

namespace mirel::app::media {
namespace {

// Mixes by the source's alpha.
constexpr int kAlphaBlend = 5;
constexpr int kNoCulling = 0;

// The queue's scissor as a reset leaves it: off, with its default box.
void resetScissor(orlet::dw::OlDwQueue& queue)
{
    queue.setScissor(false, 0, 0, 16, 16);
}

// (x0 ÷ width, y0 ÷ height, x1 ÷ width, y1 ÷ height); the whole texture when
// the rectangle is all zero or there is no texture to measure.
QuadRect textureSource(const QuadRect& texels, const orlet::dw::OlTexture* texture)
{
    const bool whole = texels.x0 == 0.0f && texels.y0 == 0.0f && texels.x1 == 0.0f && texels.y1 == 0.0f;
    if (whole || texture == nullptr || texture->getWidth() == 0 || texture->getHeight() == 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const float width = texture->getWidth();
    const float height = texture->getHeight();
    return {texels.x0 / width, texels.y0 / height, texels.x1 / width, texels.y1 / height};
}

void clearScreen()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The vertex's screen position: matrix × (x, y, 0, 1), rounded half up.
void place(orlet::dw::OlDwVertex& vertex, const tvn::gui::Matrix4& matrix, float x, float y)
{
    tvn::gui::Vector4 point{x, y, 0.0f, 1.0f};
    tvn::gui::Matrix4::transformVector4(matrix, point, point);
    vertex.x = std::trunc(point[0] + 0.5f);
    vertex.y = std::trunc(point[1] + 0.5f);
}

} // namespace

std::optional<Letterbox> letterbox(const PictureRect& picture, int areaWidth, int areaHeight)
{
    const float height = picture.y0 - picture.y1;
    const float width = picture.x1 - picture.x0;
    if (!(height > 0.0f) || !(width > 0.0f)) {
        return std::nullopt;
    }
    // A near-zero width would make the height overflow the int.
    const float screenHeight = std::trunc(height / width * static_cast<float>(areaWidth));
    if (!(screenHeight >= 0.0f && screenHeight < 2147483648.0f)) {
        return std::nullopt;
    }
    const int t = static_cast<int>(screenHeight);
    return Letterbox{t, (areaHeight - t) / 2};
}

void MediaManager::drawMovie()
{
    if (dravel::fw::media::MediaManager* engine = dravel::fw::media::MediaManager::instance()) {
        engine->setOpacity(level_);
    }
    if (dravel::fw::frame::MainFrame* root = dravel::fw::frame::mainFrameInstance()) {
        root->setMovieVolume(level_);
    }
    if (clip_ != nullptr) {
        clip_->setVolume(level_);
        if (!clip_->ready() || clip_->textureName() == 0 || clipHasTarget_) {
            return;
        }
        if (!movieTexture_) {
            orlet::dw::OlTexture::wrapGlTexture(movieTexture_, clip_->textureName(), clip_->textureWidth(),
                                                clip_->textureHeight());
        }
        const PictureRect picture{clip_->pictureLeft(), clip_->pictureTop(), clip_->pictureRight(),
                                  clip_->pictureBottom()};
        if (const std::optional<Letterbox> box = letterbox(picture, areaWidth_, areaHeight_)) {
            tvn::gui::Matrix4 matrix = tvn::gui::Matrix4::identity();
            matrix.m[5] = static_cast<float>(box->height) / static_cast<float>(areaHeight_);
            matrix.m[13] = static_cast<float>(box->top);
            clearScreen();
            const QuadRect texels{picture.x0, picture.y0, picture.x1, picture.y1};
            drawMovieQuad(movieTexture_.get(), textureSource(texels, movieTexture_.get()),
                          {0.0f, 0.0f, static_cast<float>(areaWidth_), static_cast<float>(areaHeight_)}, matrix, level_,
                          areaWidth_, areaHeight_);
        }
    }
    if (stillTexture_) {
        clearScreen();
        // The still picture's first texel row lands at the bottom of the
        // area, as in a GL capture of the screen.
        const QuadRect texels{stillRect_.left, stillRect_.top, stillRect_.right, stillRect_.bottom};
        drawMovieQuad(stillTexture_.get(), textureSource(texels, stillTexture_.get()),
                      {0.0f, 0.0f, static_cast<float>(areaWidth_), static_cast<float>(areaHeight_)},
                      tvn::gui::Matrix4::identity(), 1.0f, areaWidth_, areaHeight_);
    }
}

void MediaManager::drawMovieQuad(orlet::dw::OlTexture* texture, const QuadRect& source, const QuadRect& destination,
                                 const tvn::gui::Matrix4& matrix, float alpha, int viewportWidth, int viewportHeight)
{
    using namespace orlet::dw;
    const OlDrawEnv* env = OlDwApi::getDrawEnv();
    if (env == nullptr) {
        return; // nothing draws before the draw layer is initialised
    }
    // A triangle strip: the destination's (x0, y1) corner takes the source's
    // (s0, t0), its (x1, y0) corner (s1, t1).
    OlDwVertex corners[4];
    place(corners[0], matrix, destination.x0, destination.y1);
    place(corners[1], matrix, destination.x0, destination.y0);
    place(corners[2], matrix, destination.x1, destination.y1);
    place(corners[3], matrix, destination.x1, destination.y0);
    const float us[] = {source.x0, source.x0, source.x1, source.x1};
    const float vs[] = {source.y0, source.y1, source.y0, source.y1};
    std::uint32_t rgba = 0;
    math::Color::toRgba8(rgba, {env->color[0], env->color[1], env->color[2], alpha});
    for (int i = 0; i < 4; ++i) {
        corners[i].u = us[i];
        corners[i].v = vs[i];
        corners[i].r = static_cast<std::uint8_t>(rgba);
        corners[i].g = static_cast<std::uint8_t>(rgba >> 8);
        corners[i].b = static_cast<std::uint8_t>(rgba >> 16);
        corners[i].a = static_cast<std::uint8_t>(rgba >> 24);
    }

    OlDwQueue& queue = OlDwQueue::getInstance();
    queue.flushExplicit();
    resetScissor(queue);
    queue.setColorMatrix(Matrix44::identity());
    queue.setBlendMode(kAlphaBlend);
    queue.setDepthState(false, false);
    queue.setCullMode(kNoCulling);
    OlDwApi::setViewport(0, 0, viewportWidth, viewportHeight);
    const float width = static_cast<float>(viewportWidth);
    const float height = static_cast<float>(viewportHeight);
    queue.setTransform(Matrix44::makeOrtho(0.0f, width, height, 0.0f, 1.0f, -1.0f));
    queue.addTriangleStrip(corners, 4, texture);
    resetScissor(queue);
}

} // namespace mirel::app::media
