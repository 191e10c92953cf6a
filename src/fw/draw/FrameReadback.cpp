/*
 * Copies the current GL colour image into memory as RGBA bytes and turns such a picture into a
 * file. readBackBuffer allocates a block and has readBackBufferInto fill it, while callers with
 * their own memory use the latter directly. writePicture then flips the rows, optionally encodes
 * them, and replaces the target file. It frees the block it is given, so a caller must not touch
 * that pointer afterwards.
 */
#include "fw/draw/FrameReadback.h"

#include <GL/glew.h>

#include <string>

#include "dravel/fw/util/FileUtil.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlLogger.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"

namespace dravel::fw::FrameReadback {
namespace {

constexpr std::uint32_t kFileMode = 0600;

// Frees whatever `bytes` holds at scope exit, which covers every return in writePicture. Assigning
// a new pointer to it frees nothing by itself.
struct Block {
    std::uint8_t* bytes;
    ~Block() { orlet::OlMemoryProvider::deallocate(bytes); }
};

} // namespace

std::uint8_t* readBackBuffer(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Widened before multiplying: 32768 × 32768 × 4 is 4294967296, one more than 32 bits can hold.
    const std::uint64_t size = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    auto* pixels = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(size, 0));
    if (pixels == nullptr) {
        return nullptr;
    }
    readBackBufferInto(0, 0, width, height, pixels);
    return pixels;
}

bool readBackBufferInto(int x, int y, int width, int height, std::uint8_t* pixels)
{
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        return false;
    }
    // What is still queued belongs to the frame.
    orlet::dw::OlDwQueue::getInstance().flushExplicit();
    // A framebuffer object (tests, off-screen frames) reads its own colour.
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundFramebuffer);
    // GL_BACK belongs to the default framebuffer; selecting it on a framebuffer object would be a
    // GL error.
    if (boundFramebuffer == 0) {
        glReadBuffer(GL_BACK);
    }
    // Packs rows without padding. Under an alignment of 8, rows of 3 pixels would start 16 bytes
    // apart instead of 12 and overrun the block.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return true;
}

bool writePicture(std::string_view path, std::uint8_t* bottomUpRgba, int width, int height, bool png)
{
    Block picture{bottomUpRgba};
    if (std::uint8_t* flipped = tvn::gui::GuiImageUtil::flipVertical(picture.bytes, width, height)) {
        picture.bytes = flipped;
    } else {
        orlet::OlLogger::warn("cannot turn the picture for '%.*s'", static_cast<int>(path.size()), path.data());
        return false;
    }
    std::size_t length = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (png) {
        std::int32_t byteSize = 0;
        std::uint8_t* encoded = tvn::gui::GuiImageUtil::encodePngToMemory(picture.bytes, width, height, byteSize);
        if (encoded == nullptr) {
            orlet::OlLogger::warn("cannot encode '%.*s'", static_cast<int>(path.size()), path.data());
            return false;
        }
        picture.bytes = encoded;
        length = static_cast<std::size_t>(byteSize);
    }
    if (util::FileUtil::replaceFile(path, picture.bytes, length, kFileMode) < 0) {
        orlet::OlLogger::warn("cannot write '%.*s'", static_cast<int>(path.size()), path.data());
        return false;
    }
    return true;
}

} // namespace dravel::fw::FrameReadback
