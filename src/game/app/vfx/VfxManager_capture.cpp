// End of frame: the still image, captures (texture, callback, PNG file) and
// the split capture.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fw/draw/FrameReadback.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlMemory.h"

namespace mirel::app::vfx {

// Keeps the image's proportions by shrinking one side of the area. A 400 x 300 image in 1280 x 720
// has aspect 1.33 against 1.78, so the width becomes 960 and the result is {160, 0, 1120, 720}. A
// wider image keeps the full width and gets bars above and below instead. With an empty image or
// an area height of zero or less, the whole area is returned, which also avoids the divisions by
// zero.
VfxManager::Rect VfxManager::fitCentred(int imageWidth, int imageHeight, int areaWidth, int areaHeight)
{
    const auto screenWidth = static_cast<float>(areaWidth);
    const auto screenHeight = static_cast<float>(areaHeight);
    float width = screenWidth;
    float height = screenHeight;
    if (imageWidth > 0 && imageHeight > 0 && areaHeight > 0) {
        const float aspect = static_cast<float>(imageWidth) / static_cast<float>(imageHeight);
        const float screenAspect = screenWidth / screenHeight;
        if (aspect > screenAspect) {
            height = screenWidth / aspect;
        } else if (aspect < screenAspect) {
            width = aspect * screenHeight;
        }
    }
    const float left = (screenWidth - width) * 0.5f;
    const float top = (screenHeight - height) * 0.5f;
    return {left, top, left + width, top + height};
}

void VfxManager::requestCapture()
{
    onFileWritten_ = nullptr;
    captureRequested_ = true;
}

void VfxManager::requestCaptureFile(std::string name, FileWrittenCallback onWritten)
{
    // Has to run before the callback is stored, because requestCapture clears onFileWritten_.
    requestCapture();
    captureFileName_ = std::move(name);
    writeFileRequested_ = true;
    onFileWritten_ = std::move(onWritten);
}

bool VfxManager::getCapture(CaptureCallback callback)
{
    // There is one callback slot, and a second caller must not replace the one still waiting in
    // it.
    if (onCapture_) {
        MIREL_LOG_ERROR("capture callback already pending");
        return false;
    }
    onCapture_ = std::move(callback);
    captureRequested_ = true;
    return true;
}

void VfxManager::releaseCapture()
{
    captureTexture_.release();
}

void VfxManager::onEndFrame(const ScreenArea& screen)
{
    if (stillImage_) {
        const Rect fitted =
            fitCentred(stillImage_->getWidth(), stillImage_->getHeight(), screen.areaWidth(), screen.areaHeight());
        drawTexture(stillImage_.get(), {}, fitted, screen);
    }
    if (captureRequested_) {
        capture(screen);
        captureRequested_ = false;
    }
    // Comes after the capture, so a texture made a moment ago in this same call can already be
    // drawn.
    if (splitDrawing_) {
        drawCapture(screen);
    }
}

void VfxManager::capture(const ScreenArea& screen)
{
    // A held texture blocks captures for callbacks too, so releaseCapture has to run before the
    // end of the frame that is to be taken.
    if (captureTexture_ || !readPixels_) {
        return;
    }
    std::vector<std::uint8_t> pixels = readPixels_(screen.x, screen.y, screen.width, screen.height);
    const std::size_t count = static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
    // An empty or short vector is how the reader reports a failed read, and the size test keeps
    // the loop below inside the buffer. The sign tests stand first because count is meaningless
    // for a negative size.
    if (screen.width <= 0 || screen.height <= 0 || pixels.size() < count * 4) {
        return;
    }
    // Every pixel is made opaque, so alpha left over from drawing the frame does not show through
    // in the texture, the callback's pixels or the PNG.
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i * 4 + 3] = 255;
    }
    if (onCapture_) {
        // Cleared first: the callback may ask for the next capture.
        const CaptureCallback callback = std::move(onCapture_);
        onCapture_ = nullptr;
        // The pointer leads into a local vector and is good only until the callback returns; a
        // receiver that needs the pixels later must copy them. The return below skips the texture
        // and the file.
        callback(pixels.data(), screen.width, screen.height);
        return;
    }
    if (makeTexture_) {
        makeTexture_(captureTexture_, pixels.data(), screen.width, screen.height);
    }
    // Undoes whatever setCaptureAlpha left from an earlier picture, so a new one starts fully
    // visible.
    captureAlpha_ = 1.0f;
    if (writeFileRequested_) {
        writeCaptureFile(pixels, screen.width, screen.height);
    }
}

void VfxManager::writeCaptureFile(const std::vector<std::uint8_t>& pixels, int width, int height)
{
    // The name, the flag and the callback are taken out before any work, so the request is spent
    // whether or not the write succeeds, and the local name still serves the logs and the
    // callback.
    const std::string name = std::move(captureFileName_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    captureFileName_.clear();
    writeFileRequested_ = false;
    FileWrittenCallback written = std::move(onFileWritten_);
    onFileWritten_ = nullptr;
    // The engine's picture writer takes a block of its allocator over and
    // writes the PNG, top row first, 0600 by a durable replace.
    // The callback hears of every request, written or not: a waiting
    // recorder counts a refused picture as taken.
    auto* picture = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(pixels.size(), 0));
    if (picture == nullptr) {
        MIREL_LOG_ERROR("capture %s not encoded", name.c_str());
    } else {
        std::memcpy(picture, pixels.data(), pixels.size());
        MIREL_LOG_INFO("write %s file", name.c_str());
        if (!dravel::fw::FrameReadback::writePicture(name, picture, width, height, true)) {
            MIREL_LOG_ERROR("capture %s not written", name.c_str());
        }
    }
    if (written) {
        written(name);
    }
}

void VfxManager::drawTexture(orlet::dw::OlTexture* texture, const Rect& source, const Rect& destination,
                             const ScreenArea& screen)
{
    if (texture == nullptr || !drawQuad_) {
        return;
    }
    const auto areaWidth = static_cast<float>(screen.areaWidth());
    const auto areaHeight = static_cast<float>(screen.areaHeight());
    if (areaWidth <= 0.0f || areaHeight <= 0.0f) {
        return;
    }
    // Window pixels become fractions of the screen area, the form the drawer takes: x from 160 to
    // 1120 in an area 1280 wide becomes 0.125 to 0.875.
    const Rect onScreen{destination.x0 / areaWidth, destination.y0 / areaHeight, destination.x1 / areaWidth,
                        destination.y1 / areaHeight};
    // Callers pass {} for the whole texture, so the exact comparison with zero is enough. A
    // texture without a size also keeps the full 0 to 1 range, which avoids dividing by zero.
    const bool whole = source.x0 == 0.0f && source.y0 == 0.0f && source.x1 == 0.0f && source.y1 == 0.0f;
    Rect texels{0.0f, 0.0f, 1.0f, 1.0f};
    if (!whole && texture->getWidth() > 0 && texture->getHeight() > 0) {
        const auto width = static_cast<float>(texture->getWidth());
        const auto height = static_cast<float>(texture->getHeight());
        texels = {source.x0 / width, source.y0 / height, source.x1 / width, source.y1 / height};
    }
    // The capture's alpha applies to the still image as well, since both are drawn through here.
    drawQuad_(texture, texels, onScreen, captureAlpha_);
}

void VfxManager::drawCapture(const ScreenArea& screen)
{
    orlet::dw::OlTexture* texture = captureTexture_.get();
    if (texture == nullptr) {
        return;
    }
    const Rect fitted = fitCentred(texture->getWidth(), texture->getHeight(), screen.areaWidth(), screen.areaHeight());
    if (split_ <= 0.0f) {
        drawTexture(texture, {}, fitted, screen);
        return;
    }
    // With an area 1280 wide, a picture filling it and split 0.5, d is 320: the left half lands on
    // -320 to 320 and the right half on 960 to 1600, leaving a gap of 2 x d = 640. At split 1 both
    // halves lie just outside the area.
    const float d = static_cast<float>(screen.areaWidth()) * 0.5f * split_;
    const float half = (fitted.x1 - fitted.x0) * 0.5f;
    // The source halves are measured in texture pixels, not in fitted screen pixels, because
    // drawTexture divides them by the texture's size.
    const auto halfTexture = static_cast<float>(texture->getWidth()) * 0.5f;
    const auto textureHeight = static_cast<float>(texture->getHeight());
    drawTexture(texture, {0.0f, 0.0f, halfTexture, textureHeight},
                {fitted.x0 - d, fitted.y0, fitted.x0 + half - d, fitted.y1}, screen);
    drawTexture(texture, {halfTexture, 0.0f, halfTexture * 2.0f, textureHeight},
                {fitted.x0 + half + d, fitted.y0, fitted.x1 + d, fitted.y1}, screen);
}

} // namespace mirel::app::vfx
