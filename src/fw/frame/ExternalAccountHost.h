#pragma once
// What the external account links and the maker-ID form login read and change
// of the root frame: the server environment and the offline switch, the
// input lock, the browser window and the system shell, the maker-ID site's
// settings and the server-client session's account-key operations. The root
// frame answers through its own implementation; tests and tools hand one of
// theirs.
#include <array>
#include <string>

#include "dravel/fw/frame/WebViewRequest.h"

namespace dravel::fw::frame {

// The maker-ID site: its host ("name[:port]", always reached over https) and
// the three addresses the login dialog's link choices open.
struct MakerIdSite {
    std::string host;
    std::array<std::string, 3> links;
};

class ExternalAccountHost {
public:
    // The engine's `server_env`.
    virtual std::string serverEnvironment() const = 0;
    virtual bool isOfflineApplication() const = 0;
    // Raises the input lock, stops the pad vibration and clears the input
    // state; releaseInput lowers the lock, never below 0.
    virtual void blockInput() = 0;
    virtual void releaseInput() = 0;
    // The browser window: events 0 loaded, 3 open externally, 4 closed, 5 a
    // script's result.
    virtual void openWebView(const std::string& url, WebViewListener listener) = 0;
    virtual void closeWebView() = 0;
    virtual void runWebViewScript(const std::string& script) = 0;
    // The system browser; https only.
    virtual void openExternalUrl(const std::string& url) = 0;
    virtual MakerIdSite makerIdSite() const = 0;

    // The session's account-key operations, each called again until it
    // answers: 0 pending, positive done, negative failed.
    virtual int listAccountKeys(char** keys, int count) = 0;
    virtual int findAccountKey(const char* key, bool* found) = 0;
    virtual int linkAccountKey(const char* key) = 0;
    virtual int unlinkAccountKey(const char* key) = 0;
    virtual int registerAccountKey(const char* key) = 0;

protected:
    ~ExternalAccountHost() = default;
};

} // namespace dravel::fw::frame
