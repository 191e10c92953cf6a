#include "dravel/fw/net/CurlManager.h"

#include <curl/curl.h>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net {
namespace {

// Main thread only: libcurl's global start-up is not thread-safe either.
bool g_initialized = false;

} // namespace

bool CurlManager::initialize()
{
    if (g_initialized) {
        return true;
    }
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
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
    curl_global_cleanup();
    g_initialized = false;
}

bool CurlManager::isInitialized()
{
    return g_initialized;
}

} // namespace dravel::fw::net
