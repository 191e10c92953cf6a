/*
 * Turns decoded pictures into GL textures whose sides are powers of two. CreateTextureRO settles
 * the default sizes, checks the sides and builds the object, whose constructor derives the storage
 * size through setImageSize; it then fills a temporary buffer of that size according to the format
 * and passes it to RendererGL::uploadTexture. A refused size, absent pixels or a failed allocation
 * lead to an upload call without data, so `result` holds an object on those paths too. What
 * remains afterwards is the sizes, the flags and the GL name, which the destructor gives back to
 * the current backend.
 */
#include "game/app/krkrz/Renderer/ComponentTexture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/ZymMalloc.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::krkrz {
namespace {

// Owns one block for the length of a scope, so the early returns of CreateTextureRO need no
// cleanup. `bytes` is null when the allocation failed and has to be tested before use. Copying is
// deleted because two owners would free the same block.
struct PixelBuffer {
    explicit PixelBuffer(std::size_t size) : bytes(static_cast<std::uint8_t*>(zymMalloc(size))) {}
    ~PixelBuffer() { zymFree(bytes); }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    std::uint8_t* bytes;
};

bool sideAllowed(std::int32_t side)
{
    // 0 passes and leads to an empty picture. At the limit the buffer takes 16384 x 16384 x 4 =
    // 2^30 bytes.
    return side >= 0 && side <= ComponentTexture::kMaxSide;
}

// One byte a pixel becomes (b, b, b, b); storage outside the picture stays
// transparent black.
void fillFromAlpha(std::uint8_t* out, std::size_t storageWidth, std::size_t storageBytes, const std::uint8_t* source,
                   std::size_t sourceWidth, std::size_t rows, std::size_t columns)
{
    std::memset(out, 0, storageBytes);
    for (std::size_t y = 0; y < rows; ++y) {
        // Source and output rows have different strides: the source advances by its full width,
        // one byte a pixel, the output by the storage width, four bytes a pixel.
        const std::uint8_t* in = source + y * sourceWidth;
        std::uint8_t* row = out + y * storageWidth * 4;
        for (std::size_t x = 0; x < columns; ++x) {
            std::memset(row + x * 4, in[x], 4);
        }
    }
}

// RGBA rows copied, each padded with its last pixel, then the last row
// repeated down to the storage edge, so linear filtering at the border pulls
// in no foreign colour.
void fillFromRgba(std::uint8_t* out, std::size_t storageWidth, std::size_t storageHeight, const std::uint8_t* source,
                  std::size_t sourceWidth, std::size_t rows, std::size_t columns)
{
    const std::size_t rowBytes = storageWidth * 4;
    // With no pixel to repeat, `columns - 1` or `rows - 1` would wrap around as unsigned values,
    // so an empty picture becomes opaque white instead.
    if (rows == 0 || columns == 0) {
        std::memset(out, 255, rowBytes * storageHeight);
        return;
    }
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = out + y * rowBytes;
        std::memcpy(row, source + y * sourceWidth * 4, columns * 4);
        const std::uint8_t* last = row + (columns - 1) * 4;
        // Padding starts at the last copied column: with 3 columns in a storage of 4, pixel 3
        // repeats pixel 2.
        for (std::size_t x = columns; x < storageWidth; ++x) {
            std::memcpy(row + x * 4, last, 4);
        }
    }
    const std::uint8_t* lastRow = out + (rows - 1) * rowBytes;
    // Has to follow the loop above: the last row is already padded to full width, so copying it
    // also fills the corner. With 5 rows in a storage of 8, rows 5 to 7 repeat row 4.
    for (std::size_t y = rows; y < storageHeight; ++y) {
        std::memcpy(out + y * rowBytes, lastRow, rowBytes);
    }
}

} // namespace

ComponentTexture::ComponentTexture(std::int32_t kind, std::int32_t imageWidth, std::int32_t imageHeight, float scale,
                                   std::int32_t nominalWidth, std::int32_t nominalHeight)
    : nominalWidth_(nominalWidth < 0 ? imageWidth : nominalWidth),
      nominalHeight_(nominalHeight < 0 ? imageHeight : nominalHeight),
      scale_(scale)
{
    (void)kind; // every texture of the renderer is of kind 0
    // Sets the image and storage sizes together, so the storage matches the picture before any
    // upload.
    setImageSize(imageWidth, imageHeight);
}

ComponentTexture::ComponentTexture(std::string name, std::int32_t width, std::int32_t height)
    : ComponentTexture(0, width, height, 1.0f, -1, -1)
{
    name_ = std::move(name);
}

ComponentTexture::~ComponentTexture()
{
    // 0 stands for no GL texture. The name goes to whichever backend is current at this moment, so
    // that has to be the one that issued it.
    if (textureName_ != 0) {
        GlBackend::current().deleteTexture(textureName_);
    }
}

std::int32_t ComponentTexture::storageSide(std::int32_t side)
{
    std::int32_t storage = 2;
    // Gives 2 for sides up to 2, 1024 for 800 and 1024 for 1024. The second condition ends the
    // doubling at 32768 for larger sides, long before the integer could overflow.
    while (storage < side && storage <= kMaxSide) {
        storage *= 2;
    }
    return storage;
}

// Changes the recorded numbers only: the nominal size stays, and a GL texture already uploaded is
// not resized.
void ComponentTexture::setImageSize(std::int32_t width, std::int32_t height)
{
    imageWidth_ = width;
    imageHeight_ = height;
    storageWidth_ = storageSide(width);
    storageHeight_ = storageSide(height);
}

std::vector<std::uint8_t> ComponentTexture::pixels() const
{
    NullGlBackend& nullGl = NullGlBackend::instance();
    if (&GlBackend::current() != &nullGl) {
        return {}; // a GL name means nothing to the null backend's records
    }
    const NullGlBackend::Texture* image = nullGl.texture(textureName_);
    // Returns a copy of the record, or an empty vector when the backend knows no texture of this
    // name.
    return image != nullptr ? image->pixels : std::vector<std::uint8_t>{};
}

void ComponentTexture::CreateTextureRO(std::shared_ptr<ComponentTexture>& result, std::int32_t format,
                                       std::int32_t width, std::int32_t height, const std::uint8_t* pixels, float scale,
                                       const char* name, const std::uint8_t* flags, std::int32_t usedWidth,
                                       std::int32_t usedHeight, std::int32_t nominalWidth, std::int32_t nominalHeight)
{
    // The used size must be settled before the nominal one, which falls back to it: a source 300
    // wide with used 200 and nominal -1 gets a nominal width of 200.
    usedWidth = usedWidth == -1 ? width : usedWidth;
    usedHeight = usedHeight == -1 ? height : usedHeight;
    nominalWidth = nominalWidth == -1 ? usedWidth : nominalWidth;
    nominalHeight = nominalHeight == -1 ? usedHeight : nominalHeight;
    // Keeps a null pointer out of the %s in the log messages.
    const char* label = name != nullptr ? name : "";

    // Sizes come from decoded game images: a side beyond the image limit
    // would overflow the storage arithmetic, so it gets the tiny texture.
    const bool allowed = sideAllowed(width) && sideAllowed(height) && sideAllowed(usedWidth) && sideAllowed(usedHeight);
    // A refused picture gets image and nominal sizes of 0, hence a storage of 2 x 2. The nominal
    // sizes are not range-checked, as they play no part in the storage arithmetic.
    result = std::make_shared<ComponentTexture>(0, allowed ? usedWidth : 0, allowed ? usedHeight : 0, scale,
                                                allowed ? nominalWidth : 0, allowed ? nominalHeight : 0);
    ComponentTexture& texture = *result;
    if (name != nullptr) {
        texture.name_ = name;
    }
    if (flags != nullptr) {
        texture.flags = *flags;
    }
    if (!allowed) {
        MIREL_LOG_ERROR("<ComponentTexture::CreateTextureRO(%s)> image size {%d, %d} used {%d, %d} is out of range",
                        label, width, height, usedWidth, usedHeight);
        RendererGL::uploadTexture(texture, nullptr, 0, 0);
        return;
    }

    if (pixels == nullptr) {
        RendererGL::uploadTexture(texture, nullptr, 0, 0); // nothing to show
        return;
    }
    const auto storageWidth = static_cast<std::size_t>(texture.storageWidth_);
    const auto storageHeight = static_cast<std::size_t>(texture.storageHeight_);
    // The sides were widened to size_t first, so the product is not computed in 32-bit signed
    // integers.
    PixelBuffer buffer(storageWidth * storageHeight * 4);
    if (buffer.bytes == nullptr) {
        MIREL_LOG_ERROR("<ComponentTexture::CreateTextureRO(%s)> ピクセルバッファが確保できませんでした", label);
        RendererGL::uploadTexture(texture, nullptr, 0, 0);
        return;
    }
    // A source narrower or shorter than the used size is read only as far as it goes.
    const std::size_t rows = static_cast<std::size_t>(std::min(height, usedHeight));
    // A source 128 wide with 100 used gives 100 columns, and the padding repeats pixel 99 rather
    // than showing source pixel 100. A source of 100 with 128 used also gives 100, and the missing
    // 28 are padded.
    const std::size_t columns = static_cast<std::size_t>(std::min(width, usedWidth));
    // Any format other than 1 is read as four bytes a pixel, so `pixels` must then hold width x
    // height x 4 bytes.
    if (format == 1) {
        fillFromAlpha(buffer.bytes, storageWidth, storageWidth * storageHeight * 4, pixels,
                      static_cast<std::size_t>(width), rows, columns);
    } else {
        fillFromRgba(buffer.bytes, storageWidth, storageHeight, pixels, static_cast<std::size_t>(width), rows, columns);
        debug::gameLog(orlet::OlLogLevel::Info, "Renderer", __LINE__, "CreateTexture {%d, %d} => {%d, %d}", usedWidth,
                       usedHeight, texture.storageWidth_, texture.storageHeight_);
    }
    // The buffer is freed when this function returns, so the upload has to be done with the pixels
    // by then.
    RendererGL::uploadTexture(texture, buffer.bytes, texture.storageWidth_, texture.storageHeight_);
}

std::shared_ptr<ComponentTexture> ComponentTexture::CreateTextureRO(std::int32_t format, std::int32_t width,
                                                                    std::int32_t height, const std::uint8_t* pixels,
                                                                    float scale, const std::string& name,
                                                                    std::uint8_t flags)
{
    std::shared_ptr<ComponentTexture> result;
    // The four -1 values select the whole source for the used and nominal sizes. The address of
    // `flags` is good for this call only, which suffices because the value is copied into the
    // texture.
    CreateTextureRO(result, format, width, height, pixels, scale, name.c_str(), &flags, -1, -1, -1, -1);
    return result;
}

} // namespace mirel::app::krkrz
