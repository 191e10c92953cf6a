// The patch screen's background picture and the screen capture.
#include <string>

#include "dravel/fw/draw/DrawUtil.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "fw/draw/FrameReadback.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlLogger.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"

namespace dravel::fw::vfx {
namespace {

// The black square a capture of the wrong orientation gives way to.
constexpr int kBlankSide = 8;

using Decoder = std::uint8_t* (*)(std::uint8_t*, std::int32_t, std::int32_t&, std::int32_t&);

// First match wins, on the lower-cased name.
Decoder decoderFor(std::string_view name)
{
    // The extension may stand anywhere in the name, so "a.png.webp" goes to the PNG decoder. A
    // name with none of the three yields null, which loadTexture turns into a failure.
    const std::string lower = StringUtil::toLower(name);
    if (lower.find(".png") != std::string::npos) {
        return tvn::gui::GuiImageUtil::decodePngFromMemory;
    }
    if (lower.find(".webp") != std::string::npos) {
        return tvn::gui::GuiImageUtil::decodeWebpFromMemory;
    }
    if (lower.find(".avif") != std::string::npos) {
        return tvn::gui::GuiImageUtil::decodeAvifFromMemory;
    }
    return nullptr;
}

// The name comes with patch data: it must stay below its folder.
bool staysInFolder(std::string_view name)
{
    // An empty name counts as absolute, and the size test guards the look at name[1] for a drive
    // such as "C:". A NUL is refused below because a C string function would stop at it and see a
    // shorter path.
    const bool absolute =
        name.empty() || name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':');
    return !absolute && name.find('\0') == std::string_view::npos && !StringUtil::hasParentPiece(name);
}

void scissorOff()
{
    orlet::dw::OlDwQueue::getInstance().setScissor(false, 0, 0, 0, 0);
    orlet::dw::OlDwApi::applyScissor(false, 0, 0, 0, 0);
}

// A square is neither landscape nor portrait, so it does not count as a mismatch in drawCapture.
bool landscape(int width, int height)
{
    return width > height;
}

bool portrait(int width, int height)
{
    return height > width;
}

void drawOverScreen(orlet::dw::OlTexture* texture, const VfxManager::PictureRect& place, float alpha, int screenWidth,
                    int screenHeight)
{
    const DrawUtil::Rect wholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
    // The quad takes corner positions, so the width and height are added to the origin.
    const DrawUtil::Rect screen{place.x, place.y, place.x + place.width, place.y + place.height};
    DrawUtil::drawTexturedQuad(texture, wholeTexture, screen, orlet::dw::Matrix44::identity().m, alpha, screenWidth,
                               screenHeight);
}

// NaN fails both comparisons and comes out as 0.
float clampedUnit(float value)
{
    return value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
}

} // namespace

// Scales the picture to cover the screen with its proportions kept, centring what sticks out. On
// 1920x1080 a 1000x1000 picture becomes 1920x1920 at y -420, while a 2000x1000 one would be just
// 960 high at full width, so it is fitted by height: 2160x1080 at x -120.
VfxManager::PictureRect VfxManager::coverFit(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight)
{
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    // Without a usable size the divisions below could hit zero, so the whole screen is filled
    // instead.
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return {0.0f, 0.0f, width, height};
    }
    const float fullWidthHeight = width * static_cast<float>(pictureHeight) / static_cast<float>(pictureWidth);
    if (height <= fullWidthHeight) {
        return {0.0f, (height - fullWidthHeight) / 2.0f, width, fullWidthHeight};
    }
    const float fullHeightWidth = height * static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    return {(width - fullHeightWidth) / 2.0f, 0.0f, fullHeightWidth, height};
}

// A false return leaves the texture in use untouched. The name is checked before it is joined to
// the folder, and the decoder is chosen before the file is read, so an unknown format costs no
// read.
bool VfxManager::loadTexture(std::string_view folder, std::string_view name, float alpha)
{
    if (!staysInFolder(name)) {
        orlet::OlLogger::warn("VfxManager: refused picture name '%.*s'", static_cast<int>(name.size()), name.data());
        return false;
    }
    const Decoder decode = decoderFor(name);
    if (decode == nullptr) {
        return false;
    }
    const std::shared_ptr<util::FileBuffer> file =
        util::FileUtil::readFile(std::string(folder) + "/" + std::string(name), 0);
    if (!file) {
        return false;
    }
    pictureAlpha_ = alpha;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = decode(file->data, file->size, width, height);
    if (pixels == nullptr) {
        return false;
    }
    // Cleared so that the buffer does not keep a pointer to a block that is no longer its own.
    file->data = nullptr; // the decoder took the file's block over
    // Built in a local first: the old picture is replaced only once the new texture exists.
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> made;
    orlet::dw::OlTexture::create(made, orlet::dw::kTextureRgba8888, width, height, pixels, orlet::dw::kFilterLinear,
                                 orlet::dw::kWrapClamp);
    // Freed whether or not the texture was made, so both outcomes below leave without the pixels.
    orlet::OlMemoryProvider::deallocate(pixels);
    if (!made) {
        return false;
    }
    pictureTexture_.moveAssign(made);
    return true;
}

void VfxManager::draw(int screenWidth, int screenHeight)
{
    if (!showPicture_ || !pictureTexture_) {
        return;
    }
    // A scissor left on by earlier drawing would clip the picture; it is switched off again
    // afterwards so that later drawing starts without one.
    scissorOff();
    const PictureRect place =
        coverFit(screenWidth, screenHeight, pictureTexture_->getWidth(), pictureTexture_->getHeight());
    drawOverScreen(pictureTexture_.get(), place, clampedUnit(pictureAlpha_), screenWidth, screenHeight);
    scissorOff();
}

// Does nothing while a captured texture is held, so the first capture stays until it is released.
// A pending screenshotPath_ also survives that early return and a failed readback, and waits for
// the next capture that succeeds.
void VfxManager::capture(int screenWidth, int screenHeight)
{
    if (captureTexture_) {
        return;
    }
    std::uint8_t* pixels = FrameReadback::readBackBuffer(screenWidth, screenHeight);
    if (pixels == nullptr) {
        return;
    }
    orlet::dw::OlTexture::create(captureTexture_, orlet::dw::kTextureRgba8888, screenWidth, screenHeight, pixels,
                                 orlet::dw::kFilterNearest, orlet::dw::kWrapClamp);
    captureAlpha_ = 1.0f;
    // With no file to write, the pixels end here; otherwise they are handed to writePicture.
    if (screenshotPath_.empty()) {
        orlet::OlMemoryProvider::deallocate(pixels);
        return;
    }
    orlet::OlLogger::info("write %s file\n", screenshotPath_.c_str());
    FrameReadback::writePicture(screenshotPath_, pixels, screenWidth, screenHeight, true);
    // Cleared so that one request writes one file.
    screenshotPath_.clear();
}

void VfxManager::drawCapture(int screenWidth, int screenHeight)
{
    if (!captureTexture_) {
        return;
    }
    const int width = captureTexture_->getWidth();
    const int height = captureTexture_->getHeight();
    // A capture taken at 1080x1920 would be badly stretched on a 1920x1080 screen, so black
    // replaces it. The replacement is square and fails this test on the next call, so it is made
    // once.
    if ((landscape(screenWidth, screenHeight) && portrait(width, height)) ||
        (portrait(screenWidth, screenHeight) && landscape(width, height))) {
        // Opaque black in RGBA: a single-channel square expands to alpha 0
        // here and would draw nothing, leaving the screen uncovered.
        std::uint8_t blank[kBlankSide * kBlankSide * 4] = {};
        // Every fourth byte is an alpha: 3, 7 and so on up to 255 in the 256-byte block.
        for (std::size_t alpha = 3; alpha < sizeof blank; alpha += 4) {
            blank[alpha] = 255;
        }
        orlet::dw::OlTexture::create(captureTexture_, orlet::dw::kTextureRgba8888, kBlankSide, kBlankSide, blank,
                                     orlet::dw::kFilterNearest, orlet::dw::kWrapClamp);
    }
    // Stretched to the exact screen size, without coverFit's cropping.
    const PictureRect whole{0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    drawOverScreen(captureTexture_.get(), whole, clampedUnit(captureAlpha_), screenWidth, screenHeight);
    scissorOff();
}

} // namespace dravel::fw::vfx
