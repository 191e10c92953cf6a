/*
 * Takes a screenshot in two steps: request() checks and stores the target, and writeRequested()
 * later reads the back buffer and writes the file. A non-empty fileName_ is the pending request,
 * so a second request before the write replaces the first.
 */
#include "fw/frame/Screenshot.h"

#include <cstdint>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/StringUtil.h"
#include "fw/draw/FrameReadback.h"
#include "orlet/OlLogger.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::frame {
namespace {

constexpr std::size_t kMaxFileNameLength = 255;
constexpr std::uint32_t kFolderMode = 0700;

} // namespace

bool Screenshot::isBareFileName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxFileNameLength && StringUtil::isPlainPathPiece(name);
}

bool Screenshot::isPngName(std::string_view name)
{
    return name.find(".png") != std::string_view::npos;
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
    return true;
}

bool Screenshot::writeRequested(int width, int height)
{
    if (fileName_.empty()) {
        return false;
    }
    const std::string path = folder_ + "/" + fileName_;
    const bool png = isPngName(fileName_);
    // Cleared before the steps that can fail, so a failed attempt is not repeated at the next
    // frame; path and png are worked out first because they need the name.
    fileName_.clear();
    // A link in either place could carry the write outside the folder.
    if (util::FileControl::mkdirs(folder_, kFolderMode) < 0 || util::FileControl::isSymbolicLink(folder_) ||
        util::FileControl::isSymbolicLink(path)) {
        orlet::OlLogger::warn("screenshot: cannot write '%s'", path.c_str());
        return false;
    }
    std::uint8_t* pixels = FrameReadback::readBackBuffer(width, height);
    if (pixels == nullptr) {
        return false;
    }
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Alpha is the fourth byte of each pixel: for two pixels, size is 8 and bytes 3 and 7 are set.
    for (std::size_t alpha = 3; alpha < size; alpha += 4) {
        pixels[alpha] = 255;
    }
    if (!FrameReadback::writePicture(path, pixels, width, height, png)) {
        return false;
    }
    orlet::OlLogger::info("screenshot: %s", path.c_str());
    return true;
}

} // namespace dravel::fw::frame
