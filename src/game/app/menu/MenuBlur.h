#pragma once
// The blur of the menus' background: a Gaussian approximated by the extended
// box filter (Gwosdek, Grewenig, Bruhn and Weickert, "Theoretical
// foundations of Gaussian convolution by extended box filtering", 2011),
// three passes each way, over the 16:9 band of a square capture. Running
// sums make its cost independent of sigma.
#include <cstdint>

namespace mirel::app::menu::blur {

// One pass's box: the integer radius l and the extended radius r = l +
// alpha, and the weights in 8.24 fixed point, (2 ri + 1) wi + 2 wo being
// 2^24 or one less.
struct BoxFilter {
    std::int32_t l = 0;
    float r = 0.0f;
    std::int32_t ri = 0;
    std::uint32_t wi = 0;
    std::uint32_t wo = 0;
};
BoxFilter boxFilterFor(float sigma);

// The centred 16:9 part of a width x height picture that is blurred.
struct Band {
    std::int32_t firstRow = 0;
    std::int32_t rows = 0;
    std::int32_t firstColumn = 0;
    std::int32_t columns = 0;
};
Band bandOf(std::int32_t width, std::int32_t height);

// The read of the screen: a square of side max(w, h) centred on the GUI's
// screen rectangle (x0, y0)-(x1, y1) in window pixels.
struct CaptureSquare {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t side = 0;
};
CaptureSquare captureSquareOf(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// The blur's strength for a capture texture of that width (8 at 1920).
float sigmaForWidth(std::int32_t textureWidth);

// Blurs the band of `pixels` (RGBA, width x height) in place: three
// horizontal passes then three vertical ones, alternating with a scratch
// buffer; colour bytes only, then alpha 255 over the band. Pixels outside
// the band keep their values. False when the scratch buffer cannot be had.
bool gaussianBlur(float sigma, std::uint8_t* pixels, std::int32_t width, std::int32_t height);

} // namespace mirel::app::menu::blur
