// The worker that rescales a rule image to power-of-two sides off the main
// thread. It shares ownership of the delivered pixels, so the loader may
// release its image while the worker still reads it.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <new>

#include "game/app/krkrz/stage/ScaleImageBilinear.h"

namespace mirel::app::krkrz {
namespace {

// Image sides above this are refused, as the decoders refuse them.
constexpr std::int32_t kMaxScaledSide = 16384;

} // namespace

bool KAGLayer::startScaler(std::shared_ptr<const std::uint8_t> pixels, std::int32_t width, std::int32_t height)
{
    if (scalerstate_ != 0 || !pixels || width <= 0 || height <= 0 || width > kMaxScaledSide ||
        height > kMaxScaledSide) {
        return false;
    }
    scalerthread_ = std::thread([this, pixels = std::move(pixels), width, height]() {
        auto image = std::make_unique<ScaledImage>();
        const std::int32_t w2 = nextPowerOfTwo(width);
        const std::int32_t h2 = nextPowerOfTwo(height);
        try {
            image->pixels.resize(static_cast<std::size_t>(w2) * static_cast<std::size_t>(h2) * 4);
            image->width = w2;
            image->height = h2;
            ScaleImageBilinear(pixels.get(), width, height, image->pixels.data(), w2, h2);
        } catch (const std::bad_alloc&) {
            // Published empty: the taker sees a failed scaling, not a hang.
            image->pixels.clear();
        }
        scaledpixels_ = std::move(image);
        // The buffer is stored before the flag: a reader that sees 1 sees the buffer.
        scalerready_.exchange(1, std::memory_order_seq_cst);
    });
    scalerstate_ = 1;
    return true;
}

ScaledImage KAGLayer::takeScaledImage()
{
    if (scalerready_.load(std::memory_order_seq_cst) == 0) {
        return {};
    }
    joinScaler();
    ScaledImage image = scaledpixels_ ? std::move(*scaledpixels_) : ScaledImage{};
    scaledpixels_.reset();
    scalerready_.store(0);
    scalerstate_ = 0;
    return image;
}

void KAGLayer::joinScaler()
{
    if (scalerthread_.joinable()) {
        scalerthread_.join();
    }
}

} // namespace mirel::app::krkrz
