#pragma once
// The application environment: where the executable lies, whether the
// program runs from an installation, where it may write, and the URL a run
// asks to open at exit. Set once at start on the main thread.
#include <string>
#include <string_view>

namespace dravel::fw::platform {

// The product's reverse-domain identifier; its last two parts name the
// per-user data folder ("<maker>/<product>").
inline constexpr std::string_view kApplicationId = "com.tolvan.mirelvantor";
// The product name the web view's data folder is named after.
inline constexpr std::string_view kProductName = "MirelVantor";
// Marker beside the executable that selects install mode.
inline constexpr std::string_view kInstallMarker = "LICENSE.txt";

struct ApplicationEnvironment {
    std::string executableDirectory; // '/' separators, no trailing '/'
    bool installMode = false;
    std::string dataDirectory;     // in install mode ends with '/'
    std::string webViewDataFolder; // empty outside install mode
};

// The directory of the running executable (readlink of /proc/self/exe).
std::string getExecutableDirectory();
// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set.
std::string getLocalAppDataDirectory(const char* xdgDataHome, const char* home);
// "<maker>/<product>" from the last two dot-separated parts of `applicationId`,
// or the whole identifier when it has no dot.
std::string dataFolderSuffix(std::string_view applicationId);

// Works out the environment for an executable in `executableDirectory`
// without touching anything but the install marker.
ApplicationEnvironment composeApplicationEnvironment(std::string executableDirectory, const char* xdgDataHome,
                                                     const char* home);

// A data directory for a run outside install mode in place of the
// executable's directory (the boot probe's --data); set before
// setupApplicationEnvironment. Empty keeps the default.
void overrideDataDirectory(std::string directory);

// Fills the process's environment: composes it, creates the data directory
// (mode 0700) in install mode, hands the web view its folder and publishes
// the data directory and install mode to the engine.
void setupApplicationEnvironment();
const ApplicationEnvironment& applicationEnvironment();

// False in install mode; otherwise true unless the build marker names the
// release environment. Computed on the first call, then cached.
bool isDevelopmentEnvironment();

// A URL the patch sub-frame queues (at most 255 bytes) to be opened at exit.
void setUpdateUrl(std::string_view url);
const std::string& updateUrl();
// Opens the queued URL (https only) and empties it.
void openQueuedUpdateUrl();

} // namespace dravel::fw::platform
