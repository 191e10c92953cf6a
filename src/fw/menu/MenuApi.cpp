#include "dravel/fw/menu/MenuApi.h"

#include <set>

#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::menu {
namespace {

std::string g_dialogColorPath;
std::set<std::int64_t> g_openSubtitles;
std::int64_t g_lastSubtitleId = 0;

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

std::int64_t MenuApi::openSubtitle(std::string_view /*moviePath*/)
{
    g_openSubtitles.insert(++g_lastSubtitleId);
    return g_lastSubtitleId;
}

void MenuApi::setSubtitleTime(std::int64_t /*id*/, float /*seconds*/) {}

void MenuApi::clearSubtitle(std::int64_t id)
{
    g_openSubtitles.erase(id);
}

bool MenuApi::isSubtitleOpen(std::int64_t id)
{
    return g_openSubtitles.count(id) != 0;
}

} // namespace dravel::fw::menu
