#include "dravel/fw/net/CurlManager.h"

#include <dlfcn.h>

#include <curl/curl.h>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net {
namespace {

// libcurl is loaded when the root frame starts the network, not linked:
// with its TLS, Kerberos and LDAP libraries it would load with every
// program, most of which never transfer anything. DRAVEL_CURL_LIBRARY is
// the file name (with its ABI version) of the library the build found.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
};

// Main thread only: libcurl's global start-up is not thread-safe either.
CurlLibrary g_library;
bool g_initialized = false;

template <typename Function>
bool findFunction(void* handle, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) {
        debugPrint("CurlManager::initialize: %s has no %s\n", DRAVEL_CURL_LIBRARY, name);
    }
    return function != nullptr;
}

// Kept loaded for the rest of the process once found.
bool loadLibrary()
{
    if (g_library.globalInit != nullptr) {
        return true;
    }
    void* handle = dlopen(DRAVEL_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        debugPrint("CurlManager::initialize: cannot load %s: %s\n", DRAVEL_CURL_LIBRARY, dlerror());
        return false;
    }
    CurlLibrary library;
    if (!findFunction(handle, library.globalInit, "curl_global_init") ||
        !findFunction(handle, library.globalCleanup, "curl_global_cleanup")) {
        return false;
    }
    g_library = library;
    return true;
}

} // namespace

bool CurlManager::initialize()
{
    if (g_initialized) {
        return true;
    }
    if (!loadLibrary()) {
        return false;
    }
    const CURLcode code = g_library.globalInit(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        debugPrint("CurlManager::initialize: curl_global_init failed (%d)\n", static_cast<int>(code));
        return false;
    }
    g_initialized = true;
    return true;
}

void CurlManager::terminate()
{
    if (!g_initialized) {
        return;
    }
    g_library.globalCleanup();
    g_initialized = false;
}

bool CurlManager::isInitialized()
{
    return g_initialized;
}

} // namespace dravel::fw::net
