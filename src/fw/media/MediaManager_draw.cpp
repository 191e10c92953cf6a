// Drawing the engine movie: where its picture lands on the screen (native
// size, or fitted by the fit mode) and the textured quad that shows it.
#include <array>

#include "dravel/fw/draw/DrawUtil.h"
#include "dravel/fw/media/MediaManager.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::media {
namespace {

constexpr int kFitWidth = 0;
constexpr int kContain = 2;
constexpr int kStretch = 3;

MovieRect nativeDestination(float pictureWidth, float pictureHeight, int width, int height)
{
    int w = static_cast<int>(pictureWidth);
    // Negative: the picture's rows run from the bottom up.
    int h = -static_cast<int>(pictureHeight);
    // A picture narrower than half the screen is shown a quarter larger.
    if (width - w > w) {
        w += w >> 2;
        h += h >> 2;
    }
    const int x0 = (width - w) >> 1;
    const int y1 = (height - h) >> 1;
    return {static_cast<float>(x0), static_cast<float>(y1 + h), static_cast<float>(x0 + w), static_cast<float>(y1)};
}

} // namespace

MovieRect movieDestination(float pictureWidth, float pictureHeight, int screenWidth, int screenHeight, bool nativeSize,
                           int fitMode)
{
    if (nativeSize) {
        return nativeDestination(pictureWidth, pictureHeight, screenWidth, screenHeight);
    }
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    if (fitMode == kFitWidth) {
        const int dh = static_cast<int>(w * pictureHeight / pictureWidth);
        const int y0 = (screenHeight - dh) >> 1;
        return {0.0f, static_cast<float>(y0), w, static_cast<float>(y0 + dh)};
    }
    const float pictureAspect = pictureWidth / pictureHeight;
    const float screenAspect = w / h;
    float dw = w;
    float dh = h;
    if (fitMode == kContain) {
        if (pictureAspect > screenAspect) {
            dh = w / pictureAspect;
        } else if (screenAspect > pictureAspect) {
            dw = pictureAspect * h;
        }
    } else if (fitMode != kStretch) {
        // Cover, also for unknown modes: the picture overhangs on one axis
        // and the viewport clips it.
        if (pictureAspect > screenAspect) {
            dw = pictureAspect * h;
        } else if (screenAspect > pictureAspect) {
            dh = w / pictureAspect;
        }
    }
    const float x0 = (w - dw) * 0.5f;
    const float y0 = (h - dh) * 0.5f;
    return {x0, y0, x0 + dw, y0 + dh};
}

void MediaManager::draw()
{
    if (movie_ == nullptr || !movie_->ready() || movie_->textureName() == 0) {
        return;
    }
    if (!movieTexture_) {
        orlet::dw::OlTexture::wrapGlTexture(movieTexture_, movie_->textureName(), movie_->textureWidth(),
                                            movie_->textureHeight());
    }
    const float pictureWidth = movie_->pictureRight() - movie_->pictureLeft();
    const float pictureHeight = movie_->pictureTop() - movie_->pictureBottom();
    if (pictureHeight <= 0.0f) {
        return;
    }
    drawMovieFrame(movieDestination(pictureWidth, pictureHeight, screenWidth_, screenHeight_, nativeSize_, fitMode_));
}

void MediaManager::drawMovieFrame(const MovieRect& destination)
{
    const float textureWidth = static_cast<float>(movie_->textureWidth());
    const float textureHeight = static_cast<float>(movie_->textureHeight());
    // The screen quad's first corner takes the picture's bottom row: (uLeft,
    // vBottom, uRight, vTop); without a source the whole texture.
    DrawUtil::Rect uv{0.0f, 1.0f, 1.0f, 0.0f};
    const bool wholeSource = movie_->pictureLeft() == 0.0f && movie_->pictureTop() == 0.0f &&
                             movie_->pictureRight() == 0.0f && movie_->pictureBottom() == 0.0f;
    if (!wholeSource && textureWidth > 0.0f && textureHeight > 0.0f) {
        uv = {movie_->pictureLeft() / textureWidth, movie_->pictureBottom() / textureHeight,
              movie_->pictureRight() / textureWidth, movie_->pictureTop() / textureHeight};
    }
    const float w = static_cast<float>(screenWidth_);
    const float h = static_cast<float>(screenHeight_);
    const DrawUtil::Rect quad = flipVertical_ ? DrawUtil::Rect{0.0f, h, w, 0.0f} : DrawUtil::Rect{0.0f, 0.0f, w, h};
    // Maps the full-screen quad onto the destination rectangle.
    std::array<float, 16> transform{};
    transform[0] = (destination.x1 - destination.x0) / w;
    transform[5] = (destination.y1 - destination.y0) / h;
    transform[10] = 1.0f;
    transform[12] = destination.x0;
    transform[13] = destination.y0;
    transform[15] = 1.0f;
    DrawUtil::drawTexturedQuad(movieTexture_.get(), uv, quad, transform, opacity_, screenWidth_, screenHeight_);
}

} // namespace dravel::fw::media
