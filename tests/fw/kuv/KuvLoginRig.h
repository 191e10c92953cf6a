#pragma once
// The login step machine against the live-service test server (sign-in,
// token, profile with name and picture, picture, region, socket token and
// the JSON-RPC socket), an in-memory server-client session and engine menus
// whose dialogs are answered from a script, stepped with a fixed dt.
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "KuvService.h"
#include "SystemMessageRows.h"
#include "dravel/fw/menu/MenuApi.h"
#include "fw/kuv/KuvAccountSession.h"

namespace dravel::test {

// Every operation answers 0 (pending) once, then its result; `failing`
// names the one operation that answers `failCode` instead.
class FakeAccountSession final : public fw::kuv::KuvAccountSession {
public:
    int loadRefreshToken(char* destination, int length) override
    {
        if (!answers("load")) return 0;
        if (failing == "load") return failCode;
        std::strncpy(destination, storedToken.c_str(), static_cast<std::size_t>(length) - 1);
        return 1;
    }
    int storeRefreshToken(const char* token) override
    {
        if (!answers("store")) return 0;
        storedToken = token;
        return result("store");
    }
    int findAccountKey(const char* key, bool* linked) override
    {
        if (!answers("find")) return 0;
        *linked = keys.count(key) > 0;
        return result("find");
    }
    int registerAccountKey(const char*) override { return answers("register") ? result("register") : 0; }
    int linkAccountKey(const char* key) override
    {
        if (!answers("link")) return 0;
        keys.insert(key);
        return result("link");
    }
    int listAccountKeys(char** out, int count) override
    {
        if (!answers("list")) return 0;
        int listed = 0;
        for (const std::string& key : keys) {
            if (listed == count || listed == 4) break;
            std::strncpy(out[listed++], key.c_str(), 255);
        }
        return failing == "list" ? failCode : listed;
    }
    int registerProfile(const char* name, const char* country, const char* userId) override
    {
        if (!answers("profile")) return 0;
        profile = std::string(name) + "/" + country + "/" + userId;
        return result("profile");
    }
    std::string userIdText() override { return userId; }
    void removeLocalAccount() override { calls.push_back("remove"); }
    bool saveDatabaseBusy() override { return busyFrames > 0 && busyFrames-- > 0; }

    std::string storedToken;
    std::set<std::string> keys;
    std::string userId = "P-1";
    std::string profile;
    std::string failing;
    int failCode = -5;
    int busyFrames = 0;
    // The operations in the order they answered.
    std::vector<std::string> calls;

private:
    bool answers(const char* operation)
    {
        if (waiting_ != operation) {
            waiting_ = operation;
            return false;
        }
        waiting_.clear();
        calls.push_back(operation);
        return true;
    }
    int result(const char* operation) const { return failing == operation ? failCode : 1; }

    std::string waiting_;
};

// A dialog as the machine opened it.
struct OpenedDialog {
    std::int32_t kind;
    std::int32_t style;
    std::string key;
    std::int32_t code;
    std::string text;
};

inline bool isLoginForm(const fw::menu::MenuObject& menu)
{
    return menu.kind == fw::menu::MenuObject::kKuvLogin;
}

class KuvLoginRig {
public:
    // The answer to the next dialog that asks; the login form also takes
    // the address and password typed.
    struct Answer {
        std::int32_t result;
        std::string address;
        std::string password;
    };

    KuvLoginRig() : KuvLoginRig(serviceOptions()) {}
    explicit KuvLoginRig(LiveServiceOptions options) : service_(std::move(options))
    {
        resetSystemMenus({"msg_kuv_warn0", "msg_kuv_warn1"});
        client().setAccountSession(session);
        client().setContentsId("cid");
        client().setEventHandler(
            [this](fw::kuv::KuvEventType type, const std::shared_ptr<fw::kuv::KuvObject>&) { events.push_back(type); });
    }
    ~KuvLoginRig() { fw::menu::MenuApi::initialize(); }

    // The test server's profile (name, picture on the server), region and
    // socket token.
    static LiveServiceOptions serviceOptions(const std::string& profile = R"({"kuid":"1001","uuid":"u-1001",
        "name":"Mei","profileImageUrl":"https://{{host}}/img/me.png","accountState":1})")
    {
        LiveServiceOptions options;
        options.routes =
            nlohmann::json::array(
                {
                    {{"method", "GET"}, {"pathPrefix", "/user/me/profile"}, {"body", profile}},
                    {{"method", "GET"}, {"path", "/img/me.png"}, {"body", "PNG!"}},
                    {{"method", "GET"}, {"path", "/utility/ip/region"}, {"body", R"({"country":"JP"})"}},
                    {{"method", "POST"}, {"path", "/matching/prepareAuth"}, {"body", R"({"token":"WS-1"})"}},
                })
                .dump();
        return options;
    }

    fw::kuv::KuvManagerImpl& client() { return service_.client(); }
    LiveServiceServer& server() { return service_.server(); }
    KuvTestHost& host() { return service_.host(); }

    // Steps until the machine has left step 0 and come back (or reached
    // `orStep`), or 10 seconds pass; false on the time-out.
    bool runToIdle(std::int32_t orStep = -1)
    {
        bool left = false;
        return runUntil([&] {
            left = left || client().step() != 0;
            return left && (client().step() == 0 || client().step() == orStep);
        });
    }

    // Steps until `done`, or 10 seconds; false on the time-out.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client().update(1.0f / 60);
            fw::menu::MenuApi::update(1.0f / 60);
            answerDialogs();
            steps.insert(client().step());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Whether a dialog of that error code was opened.
    bool showedError(std::int32_t code) const
    {
        for (const OpenedDialog& dialog : dialogs) {
            if (dialog.code == code) return true;
        }
        return false;
    }

    // The paths the live service saw, in order.
    std::vector<std::string> paths()
    {
        std::vector<std::string> out;
        for (const HttpTestRequest& request : service_.server().requests()) out.push_back(request.target);
        return out;
    }

    FakeAccountSession session;
    std::deque<Answer> answers;
    std::vector<OpenedDialog> dialogs;
    std::vector<fw::kuv::KuvEventType> events;
    std::set<std::int32_t> steps;

private:
    void answerDialogs()
    {
        for (const fw::menu::MenuObject* shown : fw::menu::MenuApi::openMenus()) {
            if (!seen_.insert(shown->id).second) continue;
            auto* menu = fw::menu::MenuApi::findMenu(shown->id);
            dialogs.push_back({menu->kind, menu->style, menu->messageKey.c_str(), menu->errorCode, menu->messageText});
            const bool asks = isLoginForm(*menu) || menu->style != 0;
            if (!asks || answers.empty()) continue;
            const Answer answer = answers.front();
            answers.pop_front();
            if (isLoginForm(*menu) && menu->loginCallback) menu->loginCallback(answer.address, answer.password);
            fw::menu::MenuApi::decide(menu->id, answer.result);
        }
    }

    KuvService service_;
    std::set<std::int32_t> seen_;
};

} // namespace dravel::test
