// Where the executable lies, install mode and the data directory.
#include "dravel/fw/platform/AppEnvironment.h"

#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"
#include "tvn/gui/WebViewBaseFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace dravel::fw::platform {
namespace {

// Read, write and search rights for the owner alone.
constexpr uint32_t kPrivateFolderMode = 0700;
constexpr size_t kUpdateUrlMax = 255;

ApplicationEnvironment g_environment;
std::string g_updateUrl;
std::string g_dataDirectoryOverride;

} // namespace

// Returns the folder without a trailing slash: "/opt/app/run" gives "/opt/app". Empty when the
// link can't be read.
std::string getExecutableDirectory()
{
    // readlink neither terminates the text nor reports that it was cut. A result that fills the
    // buffer may be incomplete, so only a shorter one is accepted; otherwise the buffer doubles
    // (4096, then 8192) and the link is read again.
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(length));
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string getLocalAppDataDirectory(const char* xdgDataHome, const char* home)
{
    // Only an absolute XDG path counts; an unset, empty or relative one falls back to HOME.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return xdgDataHome;
    }
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share";
    }
    return {};
}

std::string dataFolderSuffix(std::string_view applicationId)
{
    // The last two parts of the dotted id become two folder levels: "a.b.c" gives "b/c". An id
    // without a dot is kept whole.
    const std::vector<std::string> parts = StringUtil::split(applicationId, ".");
    if (parts.size() < 2) {
        return std::string(applicationId);
    }
    return parts[parts.size() - 2] + "/" + parts.back();
}

ApplicationEnvironment composeApplicationEnvironment(std::string executableDirectory, const char* xdgDataHome,
                                                     const char* home)
{
    ApplicationEnvironment env;
    env.executableDirectory = std::move(executableDirectory);
    // A marker file beside the executable decides the mode. Without it the data stays next to the
    // program and webViewDataFolder keeps its default.
    env.installMode = util::FileUtil::exists(env.executableDirectory + "/" + std::string(kInstallMarker));
    if (!env.installMode) {
        env.dataDirectory = env.executableDirectory;
        return env;
    }
    const std::string localAppData = getLocalAppDataDirectory(xdgDataHome, home);
    env.dataDirectory = localAppData + "/" + dataFolderSuffix(kApplicationId) + "/";
    env.webViewDataFolder = localAppData + "/" + std::string(kProductName) + "/";
    return env;
}

void overrideDataDirectory(std::string directory)
{
    // Only stored here; it takes effect when setupApplicationEnvironment runs afterwards, and only
    // outside install mode.
    g_dataDirectoryOverride = std::move(directory);
}

void setupApplicationEnvironment()
{
    g_environment =
        composeApplicationEnvironment(getExecutableDirectory(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!g_environment.installMode && !g_dataDirectoryOverride.empty()) {
        g_environment.dataDirectory = g_dataDirectoryOverride;
    }
    if (g_environment.installMode) {
        // The folder has to exist before the engine's data path points to it.
        util::FileControl::mkdirs(g_environment.dataDirectory, kPrivateFolderMode);
        tvn::gui::setWebViewBaseFolder(g_environment.webViewDataFolder);
    }
    util::EnginePaths::setDataDirectory(g_environment.dataDirectory);
    setInstallMode(g_environment.installMode);
}

const ApplicationEnvironment& applicationEnvironment()
{
    return g_environment;
}

bool isDevelopmentEnvironment()
{
    // Worked out at the first call and kept for the rest of the process, so
    // setupApplicationEnvironment has to run first; otherwise the answer comes from an empty
    // environment.
    static const bool development =
        !g_environment.installMode && frame::identifyServerEnvironment(g_environment.executableDirectory) != "rel";
    return development;
}

void setUpdateUrl(std::string_view url)
{
    // Replaces an earlier URL; characters beyond 255 are dropped.
    g_updateUrl.assign(url.substr(0, kUpdateUrlMax));
}

const std::string& updateUrl()
{
    return g_updateUrl;
}

void openQueuedUpdateUrl()
{
    if (g_updateUrl.empty()) {
        return;
    }
    // Only an https URL is handed to the opener; anything else is refused
    // and logged there.
    openUrl(g_updateUrl);
    // Emptied so that a second call opens nothing.
    g_updateUrl.clear();
}

} // namespace dravel::fw::platform
