#pragma once
// A root frame for the external account links: a session whose account keys
// live in memory (every operation pending for one call, then answered), a
// recording browser window and input lock, and the dialogs the links open.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dravel/fw/menu/MenuApi.h"
#include "fw/frame/ExternalAccountHost.h"

namespace dravel::test {

class FakeAccountHost : public fw::frame::ExternalAccountHost {
public:
    static constexpr int kList = 76;
    static constexpr int kFind = 74;
    static constexpr int kLink = 70;
    static constexpr int kUnlink = 72;
    static constexpr int kRegister = 740; // the same request as find, recorded apart

    std::string serverEnvironment() const override { return "dev"; }
    bool isOfflineApplication() const override { return offline; }
    void blockInput() override { ++inputLock; }
    void releaseInput() override { inputLock = std::max(inputLock - 1, 0); }
    void openWebView(const std::string& url, fw::frame::WebViewListener listener) override
    {
        pages.push_back(url);
        webView = std::move(listener);
    }
    void closeWebView() override { ++webViewCloses; }
    void runWebViewScript(const std::string& script) override { scripts.push_back(script); }
    void openExternalUrl(const std::string& url) override { externalUrls.push_back(url); }
    fw::frame::MakerIdSite makerIdSite() const override { return site; }

    int listAccountKeys(char** keys, int count) override
    {
        return answer(kList, [&] {
            for (int i = 0; i < count; ++i) {
                std::memset(keys[i], 0, 256);
                if (static_cast<std::size_t>(i) < listed.size()) {
                    std::strncpy(keys[i], listed[static_cast<std::size_t>(i)].c_str(), 255);
                }
            }
            return std::min(count, 4);
        });
    }
    int findAccountKey(const char* key, bool* found) override
    {
        return answer(kFind, [&] {
            *found = owned.count(key) != 0;
            return 1;
        });
    }
    int linkAccountKey(const char* key) override
    {
        return answer(kLink, [&] {
            listed.emplace_back(key);
            owned.insert(key);
            return 1;
        });
    }
    int unlinkAccountKey(const char* key) override
    {
        return answer(kUnlink, [&] {
            listed.erase(std::remove(listed.begin(), listed.end(), key), listed.end());
            return 1;
        });
    }
    int registerAccountKey(const char* key) override
    {
        return answer(kRegister, [&] {
            registered = key;
            return 1;
        });
    }

    // The dialogs opened since the last call, by their text: the text id, or
    // "error N" for an error dialog, or "kind K" for the others.
    std::vector<std::string> newDialogs()
    {
        std::vector<std::string> texts;
        for (const fw::menu::MenuObject* menu : fw::menu::MenuApi::openMenus()) {
            if (!seenMenus_.insert(menu->id).second) {
                continue;
            }
            if (menu->errorCode != 0) {
                texts.push_back("error " + std::to_string(menu->errorCode));
            } else if (menu->messageKey.c_str()[0] != '\0') {
                texts.push_back(menu->messageKey.c_str());
            } else {
                texts.push_back("kind " + std::to_string(menu->kind));
            }
        }
        return texts;
    }

    bool offline = false;
    int inputLock = 0;
    std::vector<std::string> listed;
    std::set<std::string> owned;
    std::map<int, int> failures; // operation -> the error it answers
    int failuresLeft = -1;       // how many failures are answered (-1: all)
    std::vector<int> calls;      // operations in the order they answered
    std::string registered;
    std::vector<std::string> pages;
    fw::frame::WebViewListener webView;
    int webViewCloses = 0;
    std::vector<std::string> scripts;
    std::vector<std::string> externalUrls;
    fw::frame::MakerIdSite site{"127.0.0.1:1", {"https://a.example/1", "https://a.example/2", "https://a.example/3"}};

private:
    template <class Done>
    int answer(int operation, Done done)
    {
        if (!pending_) {
            pending_ = true;
            return 0;
        }
        pending_ = false;
        calls.push_back(operation);
        const auto failure = failures.find(operation);
        if (failure == failures.end() || failuresLeft == 0) {
            return done();
        }
        --failuresLeft;
        return failure->second;
    }

    bool pending_ = false;
    std::set<int> seenMenus_;
};

} // namespace dravel::test
