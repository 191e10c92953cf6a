#include "WebViewProcess.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "orlet/OlLogger.h"
#include "tvn/gui/WebViewBaseFolder.h"

namespace tvn::gui::webview_process {
namespace {

// A frame's share of GTK's and WebKit's work: a burst of events never stalls
// the game.
constexpr int kMaxDispatchesPerFrame = 100;
constexpr mode_t kPrivateFolderMode = 0700;

bool g_gtkStarted = false;
bool g_localeKept = false;
WebKitWebContext* g_context = nullptr;

std::string executableFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

// "<base folder>/webview/": the browser's user data (cookies, storage) and
// its cache, for this user only.
std::string dataFolder()
{
    std::string folder = webViewBaseFolder();
    if (folder.empty()) {
        folder = executableFolder();
    }
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + "webview/";
}

bool makePrivateFolder(const std::string& folder)
{
    // chmod as well: a folder made earlier by someone else keeps its mode.
    return g_mkdir_with_parents(folder.c_str(), kPrivateFolderMode) == 0 &&
           ::chmod(folder.c_str(), kPrivateFolderMode) == 0;
}

// Pages cannot put files on the player's disk.
void refuseDownload(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer /*data*/)
{
    webkit_download_cancel(download);
}

} // namespace

bool startGtk()
{
    if (g_gtkStarted) {
        return true;
    }
    // The text input dialog may have started GTK already.
    if (gdk_display_get_default() != nullptr) {
        g_gtkStarted = true;
        return true;
    }
    // GTK would switch the whole process to the user's locale; the engine
    // reads and writes numbers in the C locale.
    if (!g_localeKept) {
        gtk_disable_setlocale();
        g_localeKept = true;
    }
    // The game's window is an X11 window; the browser opens on the same server.
    gdk_set_allowed_backends("x11");
    g_gtkStarted = gtk_init_check(nullptr, nullptr) != FALSE;
    return g_gtkStarted;
}

WebKitWebContext* webContext(const std::function<void(WebKitWebContext*)>& setup)
{
    if (g_context != nullptr) {
        return g_context;
    }
    const std::string folder = dataFolder();
    if (!makePrivateFolder(folder)) {
        orlet::OlLogger::warn("[tvngui] web view: its data folder cannot be made");
        return nullptr;
    }
    const std::string cache = folder + "cache/";
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", folder.c_str(),
                                                                        "base-cache-directory", cache.c_str(), nullptr);
    g_context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    // Pages come from servers: their processes get no more of the system than
    // they need.
    webkit_web_context_set_sandbox_enabled(g_context, TRUE);
    const std::string cookies = folder + "cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(g_context), cookies.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_signal_connect(g_context, "download-started", G_CALLBACK(refuseDownload), nullptr);
    if (setup) {
        setup(g_context);
    }
    return g_context;
}

void pumpMainContext()
{
    if (!g_gtkStarted) {
        return;
    }
    for (int dispatched = 0; dispatched < kMaxDispatchesPerFrame && g_main_context_pending(nullptr) != FALSE;
         ++dispatched) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

} // namespace tvn::gui::webview_process
