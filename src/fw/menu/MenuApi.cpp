#include "dravel/fw/menu/MenuApi.h"

#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::menu {
namespace {

std::string g_dialogColorPath;

} // namespace

bool MenuApi::loadDialogColor(std::string_view configPath)
{
    g_dialogColorPath = std::string(configPath);
    return util::FileUtil::exists(configPath);
}

const std::string& MenuApi::dialogColorPath()
{
    return g_dialogColorPath;
}

} // namespace dravel::fw::menu
