#include "fw/frame/Screenshot.h"

#include <GL/glew.h>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

constexpr std::size_t kMaxFileNameLength = 255;
constexpr std::uint32_t kFolderMode = 0700;
constexpr std::uint32_t kFileMode = 0600;
constexpr std::size_t kTgaHeaderSize = 18;

void putLittle16(std::vector<std::uint8_t>& out, std::size_t at, int value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

} // namespace

bool Screenshot::isBareFileName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxFileNameLength && StringUtil::isPlainPathPiece(name);
}

std::vector<std::uint8_t> Screenshot::encodeTga(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> out(kTgaHeaderSize + pixelCount * 4, 0);
    out[2] = 2; // uncompressed true colour
    putLittle16(out, 12, width);
    putLittle16(out, 14, height);
    out[16] = 32;
    out[17] = 8; // eight alpha bits, rows bottom-up like GL's read-back
    for (std::size_t i = 0; i < pixelCount && i * 4 + 3 < rgba.size(); ++i) {
        std::uint8_t* bgra = &out[kTgaHeaderSize + i * 4];
        bgra[0] = rgba[i * 4 + 2];
        bgra[1] = rgba[i * 4 + 1];
        bgra[2] = rgba[i * 4];
        bgra[3] = rgba[i * 4 + 3];
    }
    return out;
}

bool Screenshot::request(std::string_view folder, std::string_view fileName)
{
    if (!isBareFileName(fileName)) {
        orlet::OlLogger::warn("screenshot: refused file name '%.*s'", static_cast<int>(fileName.size()),
                              fileName.data());
        return false;
    }
    folder_ = folder;
    fileName_ = fileName;
    requested_ = true;
    pixels_.clear();
    return true;
}

void Screenshot::capture(int width, int height)
{
    if (!requested_ || width <= 0 || height <= 0) {
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // The frame is read from whatever framebuffer it was drawn into.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

bool Screenshot::writeRequested()
{
    if (!requested_ || pixels_.empty()) {
        return false;
    }
    requested_ = false;
    const std::vector<std::uint8_t> file = encodeTga(width_, height_, pixels_);
    pixels_.clear();
    const std::string path = folder_ + "/" + fileName_;
    // A link in either place could carry the write outside the folder.
    if (util::FileControl::mkdirs(folder_, kFolderMode) < 0 || util::FileControl::isSymbolicLink(folder_) ||
        util::FileControl::isSymbolicLink(path) ||
        util::FileUtil::writeFile(path, file.data(), file.size(), kFileMode) < 0) {
        orlet::OlLogger::warn("screenshot: cannot write '%s'", path.c_str());
        return false;
    }
    orlet::OlLogger::info("screenshot: %s", path.c_str());
    return true;
}

} // namespace dravel::fw::frame
