#include "dravel/fw/frame/DrawCursor.h"

#include <string>

#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::frame {

DrawCursor::DrawCursor(std::string_view workDir, std::string_view configPath, int width, int height)
    : width_(width), height_(height)
{
    const std::string path = std::string(workDir) + "/" + std::string(configPath);
    loaded_ = util::FileUtil::readFile(path, 0) != nullptr;
}

// Without the configured animation there is no delay to skip.
void DrawCursor::show(std::int32_t /*skipDelay*/)
{
    state_.opacity = 1.0f;
}

void DrawCursor::hide(std::int32_t /*skipDelay*/)
{
    state_.opacity = 0.0f;
}

void DrawCursor::setScreenSize(std::int32_t width, std::int32_t height)
{
    width_ = width;
    height_ = height;
}

} // namespace dravel::fw::frame
