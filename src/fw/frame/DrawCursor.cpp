#include "fw/frame/DrawCursor.h"

#include <string>

#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::frame {

DrawCursor::DrawCursor(std::string_view workDir, std::string_view configPath, int width, int height)
    : width_(width), height_(height)
{
    const std::string path = std::string(workDir) + "/" + std::string(configPath);
    loaded_ = util::FileUtil::readFile(path, 0) != nullptr;
}

} // namespace dravel::fw::frame
