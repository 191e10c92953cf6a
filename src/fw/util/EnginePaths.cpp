#include "dravel/fw/util/EnginePaths.h"

namespace dravel::fw::util::EnginePaths {
namespace {

std::string& dataDirectoryText() {
    static std::string text;
    return text;
}

std::optional<std::string>& mainFrameDataPathText() {
    static std::optional<std::string> text;
    return text;
}

}  // namespace

void setDataDirectory(std::string_view directory) { dataDirectoryText() = std::string(directory); }

std::string dataDirectory() { return dataDirectoryText(); }

void setMainFrameDataPath(std::string_view dataPath) { mainFrameDataPathText() = std::string(dataPath); }

void clearMainFrameDataPath() { mainFrameDataPathText().reset(); }

std::optional<std::string> mainFrameDataPath() { return mainFrameDataPathText(); }

}  // namespace dravel::fw::util::EnginePaths
