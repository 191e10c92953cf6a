/*
 * Opens libcurl at run time and fills a table with pointers to its functions. The pointers are
 * gathered in a local table and copied to the shared one only when every lookup has succeeded, so
 * other code sees either all of them or none. A caller needs a true result from loadCurlApi before
 * calling through an entry.
 */
#include "CurlApi.h"

#include <dlfcn.h>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net {
namespace {

// Written once on the main thread when the network starts, before any
// transfer thread exists; read-only afterwards.
CurlApi g_api;
// Stays false after a failed load, so a later call tries again from the start.
bool g_loaded = false;

template <typename Function>
bool findFunction(void* library, Function& function, const char* name)
{
    // The type is deduced from the table's field, so each pointer is cast to exactly the signature
    // that libcurl's header declares.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        debugPrint("CurlManager::initialize: %s has no %s\n", DRAVEL_CURL_LIBRARY, name);
    }
    return function != nullptr;
}

} // namespace

bool loadCurlApi()
{
    if (g_loaded) {
        return true;
    }
    // DRAVEL_CURL_LIBRARY is the file name (with its ABI version) of the
    // library the build found.
    void* library = dlopen(DRAVEL_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the library's own symbols at once, so an unmet dependency shows up here
    // and not in the middle of a transfer. RTLD_LOCAL keeps its symbols from satisfying other
    // libraries' lookups.
    if (library == nullptr) {
        debugPrint("CurlManager::initialize: cannot load %s: %s\n", DRAVEL_CURL_LIBRARY, dlerror());
        return false;
    }
    CurlApi api;
    // The chain stops at the first missing function, so just that one is logged. A field added to
    // the table needs a line here too, or it stays null although loading succeeds.
    const bool found = findFunction(library, api.globalInit, "curl_global_init") &&
                       findFunction(library, api.globalCleanup, "curl_global_cleanup") &&
                       findFunction(library, api.easyInit, "curl_easy_init") &&
                       findFunction(library, api.easyCleanup, "curl_easy_cleanup") &&
                       findFunction(library, api.easySetopt, "curl_easy_setopt") &&
                       findFunction(library, api.easyGetinfo, "curl_easy_getinfo") &&
                       findFunction(library, api.easyReset, "curl_easy_reset") &&
                       findFunction(library, api.easyPerform, "curl_easy_perform") &&
                       findFunction(library, api.easyStrerror, "curl_easy_strerror") &&
                       findFunction(library, api.easyEscape, "curl_easy_escape") &&
                       findFunction(library, api.easyUnescape, "curl_easy_unescape") &&
                       findFunction(library, api.free, "curl_free") &&
                       findFunction(library, api.multiInit, "curl_multi_init") &&
                       findFunction(library, api.multiCleanup, "curl_multi_cleanup") &&
                       findFunction(library, api.multiAddHandle, "curl_multi_add_handle") &&
                       findFunction(library, api.multiRemoveHandle, "curl_multi_remove_handle") &&
                       findFunction(library, api.multiPerform, "curl_multi_perform") &&
                       findFunction(library, api.multiPoll, "curl_multi_poll") &&
                       findFunction(library, api.multiInfoRead, "curl_multi_info_read") &&
                       findFunction(library, api.shareInit, "curl_share_init") &&
                       findFunction(library, api.shareSetopt, "curl_share_setopt") &&
                       findFunction(library, api.shareCleanup, "curl_share_cleanup") &&
                       findFunction(library, api.slistAppend, "curl_slist_append") &&
                       findFunction(library, api.slistFreeAll, "curl_slist_free_all");
    if (!found) {
        return false;
    }
    g_api = api;
    g_loaded = true;
    return true;
}

const CurlApi& curlApi()
{
    // The same object is returned before and after loading, so a reference taken early sees the
    // pointers once they are filled in.
    return g_api;
}

} // namespace dravel::fw::net
