#pragma once
// Pixel helpers of the image decoders: aspect fitting, nearest resampling and
// two small blurs.
#include <cstdint>

namespace tvn::gui {
struct GuiRectF;
}

namespace tvn::gui::GuiImageUtil {

// The box widened or heightened so that it has the image's aspect, centred on
// the box; the result can overhang the box on one axis.
GuiRectF fitRectKeepAspect(const GuiRectF& image, const GuiRectF& box);

// Nearest-neighbour scaling of pixels of 2 or 4 bytes; other sizes do nothing.
void resample(const void* source, int sourceWidth, int sourceHeight, void* target, int targetWidth, int targetHeight,
              int bytesPerPixel);

// 5 × 5 binomial blur of RGBA pixels; alpha becomes 255.
void filterA(const std::uint8_t* source, std::uint8_t* target, int width, int height);
// 3 × 3 binomial blur of RGBA pixels; alpha is copied.
void filterB(const std::uint8_t* source, std::uint8_t* target, int width, int height);

} // namespace tvn::gui::GuiImageUtil
