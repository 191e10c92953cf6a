#pragma once
// The root frame as dvtool's account commands stand for it: the given server
// environment and offline switch, an input lock that only counts, the
// maker-ID site of the command line, the library's session for the account
// keys, and no browser at all (pages and addresses are refused with a line
// on stderr). Also the frame loop the commands run the step machines in,
// with every dialog answered from a script.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fw/frame/ExternalAccountHost.h"

namespace dvtool {

class ToolAccountHost final : public dravel::fw::frame::ExternalAccountHost {
public:
    ToolAccountHost(std::string environment, bool offline, std::string makerIdHost);

    std::string serverEnvironment() const override { return environment_; }
    bool isOfflineApplication() const override { return offline_; }
    void blockInput() override { ++inputLock_; }
    void releaseInput() override;
    void openWebView(const std::string& url, dravel::fw::frame::WebViewListener listener) override;
    void closeWebView() override {}
    void runWebViewScript(const std::string&) override {}
    void openExternalUrl(const std::string& url) override;
    dravel::fw::frame::MakerIdSite makerIdSite() const override;
    int listAccountKeys(char** keys, int count) override;
    int findAccountKey(const char* key, bool* found) override;
    int linkAccountKey(const char* key) override;
    int unlinkAccountKey(const char* key) override;
    int registerAccountKey(const char* key) override;

    int inputLock() const { return inputLock_; }

private:
    std::string environment_;
    bool offline_;
    std::string makerIdHost_;
    int inputLock_ = 0;
};

// Starts the system menus with `answers` for the dialogs, then calls `step`
// every 2 ms until `done` holds or `timeout` has passed; false on time-out.
// The menus are shut down again either way.
bool runFrames(const std::vector<int>& answers, const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::seconds timeout);

} // namespace dvtool
