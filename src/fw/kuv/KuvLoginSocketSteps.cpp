// The login's socket steps (the socket token, the connection, its two
// greetings and the first room list), the restart note, the end of a run and
// the wait after a lobby error; and the service id found among the account
// keys linked with the server-client account.
#include <cstring>

#include <nlohmann/json.hpp>

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/net/JsonUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

using menu::MenuApi;

constexpr std::int32_t kErrorGreeting = -15005;
constexpr std::int32_t kErrorNotConnected = -15009;
constexpr int kAccountSlots = 16;
constexpr std::size_t kAccountSlotSize = 1024;

} // namespace

void KuvManagerImpl::failGreeting(std::int32_t code)
{
    jobresult_ = code;
    closeSocket();
    failLogin(43);
}

void KuvManagerImpl::stepSocket()
{
    switch (step_) {
    case 41:
        if (!initialized_) {
            step_ = 54;
            return;
        }
        nonce_ = newRequestId();
        jobresult_ = 0;
        resetHttpJob();
        httpjob_.bodyparts = {"contentsId=" + contentsid_ + "&", "matchingId=" + matchingid_ + "&", "nonce=" + nonce_};
        httpjob_.url = apiUrl("/matching/prepareAuth");
        startLoginJob("get_wstoken", &KuvManagerImpl::performHttp);
        step_ = 42;
        return;
    case 42: {
        if (!loginJobDone()) return;
        closeDialog();
        if (jobresult_ < 0) {
            failLogin(41);
            return;
        }
        nlohmann::json answer;
        if (parseServiceJson(httpjob_.responsetext, answer)) {
            wstoken_ = net::JsonUtil::getString(&answer, "token", "");
        }
        if (wstoken_.empty()) {
            resumestep_ = 41;
            step_ = 5;
        } else {
            step_ = 43;
        }
        return;
    }
    case 43:
        openSocket();
        step_ = 44;
        return;
    case 44:
    case 45: {
        const std::int32_t status = socketStatus();
        if (status != 0) {
            failGreeting(status);
            return;
        }
        if (!socketConnected()) return;
        std::string text;
        const std::int32_t received = receiveSocketText(text);
        if (received == 0) return;
        if (received < 0) {
            failGreeting(received);
        } else if (step_ == 44) {
            debugPrint("get <%zu bytes>\n", text.size());
            step_ = 45;
        } else if (text.rfind("Success", 0) == 0) {
            debugPrint("<Success, %zu bytes>\n", text.size());
            step_ = 50;
        } else {
            failGreeting(kErrorGreeting);
        }
        return;
    }
    case 50:
        roomlistreceived_ = false;
        getAllRoomList({});
        step_ = 51;
        return;
    case 51:
        processSocketMessages();
        if (!socketConnected()) {
            failGreeting(kErrorNotConnected);
        } else if (roomlistreceived_) {
            step_ = 54;
        }
        return;
    case 52:
        closeDialog();
        dialogid_ = MenuApi::openOk(orlet::OlQID(kuvMessageKeyAfter("reboot")));
        step_ = 53;
        return;
    case 53:
        if (MenuApi::getResult(dialogid_) < 0) return;
        closeDialog();
        step_ = 54;
        return;
    case 54:
        finishLogin();
        return;
    case 56:
        if (!initialized_ && !websocket_) step_ = 0;
        return;
    default:
        return;
    }
}

void KuvManagerImpl::finishLogin()
{
    const bool changed = accountchanged_;
    closeDialog();
    step_ = 0;
    loginrequested_ = forcelogin_ = hadstoredtoken_ = newlylinked_ = dialogmode_ = accountchanged_ = false;
    // Tasks still waiting for a token are never dropped: one asked for
    // during the run, or a call refused in a frame after the refresh had
    // sent the others again.
    answerTokenWaiters();
    if (onloginresult_) onloginresult_(changed ? KUV_EVENT_CHANGE_ACCOUNT : KUV_EVENT_SUCCESS);
}

int KuvManagerImpl::findLinkedAccount(std::string& out)
{
    if (!accountbuffer_) {
        accountbuffer_ = std::make_unique<char[]>(kAccountSlots * kAccountSlotSize);
        std::memset(accountbuffer_.get(), 0, kAccountSlots * kAccountSlotSize);
    }
    char* slots[kAccountSlots];
    for (int i = 0; i < kAccountSlots; ++i) slots[i] = accountbuffer_.get() + i * kAccountSlotSize;
    const int listed = session_->listAccountKeys(slots, kAccountSlots);
    if (listed == 0) return 0;
    const std::string prefix = "kv_" + envname_ + "_";
    for (int i = 0; i < listed && i < kAccountSlots; ++i) {
        // The session writes keys of 256 bytes at most; the slot ends in a zero either way.
        slots[i][kAccountSlotSize - 1] = 0;
        const std::string key = slots[i];
        const std::size_t at = key.find(prefix);
        const std::string id = at == std::string::npos ? std::string() : key.substr(at + prefix.size());
        if (!id.empty() && id[0] == '1') {
            out = id;
            break;
        }
    }
    accountbuffer_.reset();
    return listed;
}

} // namespace dravel::fw::kuv
