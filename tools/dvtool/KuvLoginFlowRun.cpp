#include "KuvLoginFlowRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "ServerClientToolApp.h"
#include "dravel/fw/kuv/KuvEventType.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dvtool {
namespace {

using dravel::fw::kuv::KuvEventType;
using dravel::fw::menu::MenuApi;
using dravel::fw::menu::MenuObject;

// Longer than every wait of the run: the sign-in, four requests and the
// server-client operations.
constexpr auto kLoginTimeLimit = std::chrono::seconds(60);
constexpr float kLoginFrame = 1.0f / 60;
constexpr std::int32_t kLoginFormOk = 1;
constexpr std::int32_t kLoginFormGiveUp = 4;

// Answers what the run's dialogs ask: the first login form with the mail
// address and password, a second one by giving up; an error dialog ends
// the run.
class DialogAnswers {
public:
    explicit DialogAnswers(const KuvLoginFlow& flow) : flow_(flow) {}

    // False once an error dialog showed.
    bool answer()
    {
        for (const MenuObject* shown : MenuApi::openMenus()) {
            if (!seen_.insert(shown->id).second) continue;
            MenuObject* menu = MenuApi::findMenu(shown->id);
            if (menu->kind == MenuObject::kKuvLogin) {
                std::puts("dialog login");
                if (menu->loginCallback) menu->loginCallback(flow_.mail, flow_.password);
                MenuApi::decide(menu->id, forms_++ == 0 ? kLoginFormOk : kLoginFormGiveUp);
            } else if (menu->errorCode != 0) {
                std::printf("error %d\n", menu->errorCode);
                return false;
            } else if (menu->style != 0) {
                MenuApi::decide(menu->id, 0);
            }
        }
        return true;
    }

private:
    const KuvLoginFlow& flow_;
    std::set<std::int32_t> seen_;
    int forms_ = 0;
};

} // namespace

bool parseKuvLoginFlow(const std::vector<std::string>& words, std::size_t next, KuvLoginFlow& flow)
{
    for (; next < words.size(); ++next) {
        const bool hasValue = next + 1 < words.size();
        if (words[next] == "--initialize") {
            flow.initialize = true;
        } else if (words[next] == "--mail" && hasValue) {
            flow.mail = words[++next];
        } else if (words[next] == "--password" && hasValue) {
            flow.password = words[++next];
        } else if (words[next] == "--wait-scale" && hasValue) {
            flow.waitScale = std::atof(words[++next].c_str());
        } else {
            return false;
        }
    }
    return !flow.server.empty() && flow.waitScale > 0;
}

int runKuvLoginFlow(dravel::fw::kuv::KuvManagerImpl& client, const KuvLoginFlow& flow)
{
    // The library makes folders below the first component only.
    ServerClientToolApp application(std::filesystem::absolute(flow.data).lexically_normal().string(), flow.server);
    application.startLibrary();
    // The player's standby has the stored account and the session before
    // any login: the login compares the account's id from its start to its
    // end.
    purchase::Client::instance().setWaitScale(flow.waitScale);
    purchase::Client::instance().readUserKeyStorage();
    purchase::Client::instance().openSession();
    MenuApi::initialize();

    std::optional<KuvEventType> result;
    const auto onResult = [&result](KuvEventType type) { result = type; };
    if (flow.initialize) {
        client.initialize([onResult](int type) { onResult(static_cast<KuvEventType>(type)); });
    } else {
        client.login(onResult);
    }
    DialogAnswers dialogs(flow);
    bool going = true;
    const auto deadline = std::chrono::steady_clock::now() + kLoginTimeLimit;
    while (going && !result && std::chrono::steady_clock::now() < deadline) {
        client.update(kLoginFrame);
        MenuApi::update(kLoginFrame);
        going = dialogs.answer();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    client.terminate();
    while (MenuApi::terminate() == 0) {
    }
    purchase::stopLibrary();
    if (!result) {
        if (going) std::fputs("dvtool: the login did not end within 60 s\n", stderr);
        return 1;
    }
    std::printf("event %s\n", dravel::fw::kuv::kuvEventName(*result));
    return *result == dravel::fw::kuv::KUV_EVENT_SUCCESS || *result == dravel::fw::kuv::KUV_EVENT_CHANGE_ACCOUNT ? 0
                                                                                                                 : 1;
}

} // namespace dvtool
