/*
 * Creates, updates and binds GL textures and tallies how many are alive and how much memory their
 * pixels take. The create functions settle filter and wrapping, then meet in upload(), which
 * checks the size, converts single-channel data, makes the GL texture and places the object in the
 * caller's holder. A flag records whether the object owns its GL name, and both deletion and the
 * tallies depend on it. Apart from reading the tallies, the code needs the GL thread.
 */
#include "orlet/OlTexture.h"

#include <atomic>
#include <vector>

#include <GL/glew.h>

#include "orlet/OlLogger.h"
#include "orlet/OlTga.h"

namespace orlet::dw {

namespace {

// Width and height are stored in 16 bits, so a larger side would be cut off silently.
constexpr int kMaxStoredSide = 0xFFFF;

struct OlTextureUpload {
    GLenum format; // also the internal format
    GLenum type;
    // Rows in the source data must be padded to this many bytes. With alignment 2, an RGB row 5
    // pixels wide takes 15 bytes plus 1 of padding.
    GLint unpackAlignment;
    // Used for the memory tally only; GL derives its own size from format and type.
    std::uint32_t bytesPerPixel;
};

// By format index; the single-channel format 6 goes up expanded, as format 0.

const OlTextureUpload kUploads[kTextureFormatCount] = {
    {GL_RGBA, GL_UNSIGNED_BYTE, 4, 4},          {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2, 2},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2, 2}, {GL_RGB, GL_UNSIGNED_BYTE, 2, 3},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 2},    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2, 2},
    {GL_RGBA, GL_UNSIGNED_BYTE, 4, 4},          {GL_ALPHA, GL_UNSIGNED_BYTE, 1, 1},
};

// Textures are made and dropped on the GL thread, the tallies read anywhere.
std::atomic<std::uint64_t> liveTextures{0};
std::atomic<std::uint64_t> liveTextureBytes{0};

bool isPowerOfTwo(int value)
{
    // Subtracting 1 flips the lowest set bit and those below it, so only a single-bit value gives
    // 0: 8 & 7 is 0, while 12 & 11 is 8.
    return value > 0 && (value & (value - 1)) == 0;
}

std::vector<std::uint8_t> expandSingleChannel(const void* pixels, int width, int height)
{
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> rgba(count * 4, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // The value goes into red, and green, blue and alpha stay 0.
        rgba[i * 4] = source[i];
    }
    return rgba;
}

GLuint uploadNewTexture(const OlTextureUpload& upload, int width, int height, const void* pixels, GLint filter,
                        GLint wrap)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, upload.unpackAlignment);
    // Null pixels are allowed by GL and reserve storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), width, height, 0, upload.format, upload.type,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // GL's default minifying filter expects mipmaps. Only level 0 exists here, so without this the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

bool isAcceptable(int format, int width, int height)
{
    return format >= 0 && format < kTextureFormatCount && width > 0 && height > 0 && width <= kMaxStoredSide &&
           height <= kMaxStoredSide;
}

} // namespace

OlTexture::OlTexture(std::uint32_t name, std::uint16_t flags, int width, int height, std::int16_t format,
                     std::int8_t uploadFormatIndex)
    : name_(name),
      flags_(flags),
      width_(static_cast<std::uint16_t>(width)),
      height_(static_cast<std::uint16_t>(height)),
      format_(format),
      uploadFormatIndex_(uploadFormatIndex)
{
}

OlTexture::~OlTexture()
{
    // Wrapped textures belong to someone else and are left alone. The condition matches the one
    // under which upload() counted the texture, so the tallies stay balanced.
    if (name_ != 0 && (flags_ & kFlagOwnsName) != 0) {
        glDeleteTextures(1, &name_);
        liveTextures.fetch_sub(1, std::memory_order_relaxed);
        liveTextureBytes.fetch_sub(countedBytes_, std::memory_order_relaxed);
    }
}

std::uint64_t OlTexture::liveCount()
{
    // Relaxed order is enough for a statistic, but a count and a byte total read one after the
    // other may come from different moments.
    return liveTextures.load(std::memory_order_relaxed);
}

std::uint64_t OlTexture::liveBytes()
{
    return liveTextureBytes.load(std::memory_order_relaxed);
}

void OlTexture::create(OlRefPtr<OlTexture>& holder, int format, int width, int height, const void* pixels, int filter,
                       int wrap)
{
    bool repeat = wrap == kWrapRepeat;
    // The acceptability test keeps the warning away from sizes that upload() will refuse anyway.
    if (repeat && isAcceptable(format, width, height) && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        OlLogger::warn("iOSでは2の階乗解像度ではないテクスチャはRepeatにできません");
        repeat = false;
    }
    const bool linear = filter == kFilterLinear;
    const auto flags = static_cast<std::uint16_t>((linear ? kFlagLinear : 0) | (repeat ? kFlagRepeat : 0));
    upload(holder, format, width, height, pixels, linear ? GL_LINEAR : GL_NEAREST,
           repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE, flags);
}

void OlTexture::createNearest(OlRefPtr<OlTexture>& holder, int format, int width, int height, const void* pixels)
{
    upload(holder, format, width, height, pixels, GL_NEAREST, GL_CLAMP_TO_EDGE, kFlagLinear);
}

void OlTexture::upload(OlRefPtr<OlTexture>& holder, int format, int width, int height, const void* pixels, int glFilter,
                       int glWrap, std::uint16_t flags)
{
    if (!isAcceptable(format, width, height)) {
        // A refused request empties the holder, so the caller loses the previous texture instead
        // of drawing with an outdated one.
        holder.release();
        return;
    }
    // Single-channel data is always expanded: its upload reads four bytes a
    // pixel, which the caller's buffer does not hold.
    int uploadIndex = format;
    // Declared outside the branch because pixels may point into it until the upload below is done.
    std::vector<std::uint8_t> expanded;
    if (format == kTextureSingleChannel8) {
        uploadIndex = kTextureRgba8888;
        // Null stays null, so the texture gets RGBA storage without contents.
        if (pixels) {
            expanded = expandSingleChannel(pixels, width, height);
            pixels = expanded.data();
        }
    }
    const OlTextureUpload& entry = kUploads[uploadIndex];
    const GLuint name = uploadNewTexture(entry, width, height, pixels, glFilter, glWrap);
    auto* texture = new OlTexture(name, static_cast<std::uint16_t>(flags | kFlagOwnsName), width, height,
                                  static_cast<std::int16_t>(entry.format), static_cast<std::int8_t>(uploadIndex));
    // A name of 0 means GL created nothing. The object is still handed out, but it is neither
    // counted nor deleted later.
    if (name != 0) {
        texture->countedBytes_ =
            static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * entry.bytesPerPixel;
        liveTextures.fetch_add(1, std::memory_order_relaxed);
        liveTextureBytes.fetch_add(texture->countedBytes_, std::memory_order_relaxed);
    }
    holder.reset(texture);
}

void OlTexture::createFromTga(OlRefPtr<OlTexture>& holder, const void* data, std::size_t size, int filter, int wrap)
{
    std::optional<OlTgaImage> image = OlTga::decode(static_cast<const std::uint8_t*>(data), size);
    if (!image) {
        holder.release();
        return;
    }
    // The decoded pixels live in image until this call returns, by which time GL has copied them.
    create(holder, kTextureRgba8888, image->width, image->height, image->rgba.data(), filter, wrap);
}

void OlTexture::wrapGlTexture(OlRefPtr<OlTexture>& holder, std::uint32_t name, int width, int height)
{
    // Without the ownership flag the destructor leaves the name alone, and the -1 upload index
    // turns updatePixels() into a no-op.
    holder.reset(new OlTexture(name, kFlagLinear, width, height, -1, -1));
}

// Replaces the whole image and expects pixels in the uploaded layout. A texture created from
// single-channel data was stored as RGBA, so it needs four bytes a pixel here. The texture stays
// bound to the active unit afterwards.
void OlTexture::updatePixels(const void* pixels)
{
    if (uploadFormatIndex_ < 0) {
        return;
    }
    const OlTextureUpload& upload = kUploads[uploadFormatIndex_];
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, upload.unpackAlignment);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, upload.format, upload.type, pixels);
}

void OlTexture::bind(int unit) const
{
    // The unit stays active after the call, so later glBindTexture calls affect it until another
    // is chosen.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, name_);
}

} // namespace orlet::dw
