// The login step machine, one step a frame: the idle step, the stored token
// and its refresh, the login dialog and its answers, the mail-and-password
// login, the link of the service account with the server-client account and
// the player's profile, picture and region. The socket steps and the end of
// a run are in KuvLoginSocketSteps.cpp.
#include <nlohmann/json.hpp>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/net/JsonUtil.h"
#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

using menu::MenuApi;
using net::JsonUtil::getString;

// One byte of the buffer is held for the closing zero that step 2 writes, so a stored token can
// have 4095 characters at most.
constexpr int kTokenBufferSize = 4096;
// Shown when the login dialog closes with an answer other than login, forgotten password or
// registration.
constexpr std::int32_t kErrorGivenUp = -15003;
constexpr std::int32_t kErrorNoLinkedId = -15004;
constexpr std::int32_t kErrorReceiveIdle = -15016;
// The sign-in code that step 8 answers with the question of step 20 instead of the retry dialog,
// unless the dialog was asked for.
constexpr std::int32_t kLoginAnswerUnreadable = -15019;

// The login dialog's answers.
constexpr std::int32_t kDialogLogin = 1;
constexpr std::int32_t kDialogForgotPassword = 2;
constexpr std::int32_t kDialogRegister = 3;
constexpr std::int32_t kDialogGiveUp = 4;

bool workaround(const char* key)
{
    return util::DravelConfig::getBool(key, false);
}

} // namespace

// The job managers are updated before the login step, so the step sees the job state of the same
// frame. The step number is logged at the start of the frame that runs it, and loggedstep_ starts
// at -1 so that step 0 is logged too.
void KuvManagerImpl::update(float seconds)
{
    elapsed_ += seconds;
    if (step_ != loggedstep_) {
        loggedstep_ = step_;
        debugPrint("KuvManagerImpl step %d\n", step_);
    }
    if (loginjobs_ != nullptr) loginjobs_->update();
    if (apijobs_ != nullptr) apijobs_->update();
    updateUserImages();
    linkAccountStep();
    runLoginStep();
    // The matching queue's messages and failure, received on its own thread.
    if (mqclient_) mqclient_->deliverEvents();
}

// Each test is an upper bound, so the order of the tests matters: step 14 fails the test for 8,
// passes the one for 15 and goes to stepLink. The numbers 9 and 33 to 40 fall into a range whose
// switch ignores them.
void KuvManagerImpl::runLoginStep()
{
    if (step_ == 0) {
        stepIdle();
    } else if (step_ <= 8) {
        stepSignIn();
    } else if (step_ <= 15) {
        stepLink();
    } else if (step_ <= 21) {
        stepDialogs();
    } else if (step_ <= 32) {
        stepProfile();
    } else {
        stepSocket();
    }
}

// An id of -1 means no dialog is held, so a second call does nothing. The steps call this before
// they open a dialog, because dialogid_ can remember only one.
void KuvManagerImpl::closeDialog()
{
    if (dialogid_ >= 0) MenuApi::closeMenu(dialogid_);
    dialogid_ = -1;
}

// Overwrites loginjobs_, so the manager before it must have been stopped by loginJobDone. The job
// shares httpjob_ and jobresult_ with the steps: fill them before this call and read them only
// after loginJobDone returns true.
void KuvManagerImpl::startLoginJob(const char* name,
                                   void (KuvManagerImpl::*job)(const thread::JobManager::JobStartInfo&))
{
    loginjobs_ = thread::JobManager::createAndStart(name, 1);
    loginjobs_->post([this, job](const thread::JobManager::JobStartInfo& info) { (this->*job)(info); }, {}, {}, {},
                     thread::JobManager::Queue::Run, true);
}

// Polled once a frame by the waiting steps. True also tears the manager down, which lets the next
// startLoginJob create its own; without a manager the answer is true at once. The job's outcome
// stays in jobresult_.
bool KuvManagerImpl::loginJobDone()
{
    if (loginjobs_ != nullptr && loginjobs_->inFlight() > 0) return false;
    stopJobManager(loginjobs_);
    return true;
}

// Set jobresult_ first, since step 16 shows it. After the dialog the machine goes on at `resume`:
// failLogin(10) shows the error and then starts the account link again.
void KuvManagerImpl::failLogin(std::int32_t resume)
{
    resumestep_ = resume;
    step_ = 16;
}

// One cause is handled a frame, in order of rank: a requested login, a wanted token refresh, a
// stored error, then the socket. What is passed over keeps its flag and waits for a later idle
// frame.
void KuvManagerImpl::stepIdle()
{
    if (loginrequested_) {
        // Once a restart is needed, a login request gets only the restart note (52) and the end of
        // the run.
        step_ = rebootneeded_ ? 52 : 1;
    } else if (refreshwanted_) {
        // A refresh enters at step 3 and so uses the refresh token already in memory, without
        // loading the stored one.
        step_ = 3;
    } else if (pendingerror_ < 0) {
        jobresult_ = pendingerror_;
        // Cleared before the report, so that one failure is reported once.
        pendingerror_ = 0;
        fireEvent(KUV_EVENT_LOBBY_ERROR, nullptr);
        // Step 56 holds the machine until the client is terminated and its socket is gone. Going
        // straight back to idle would read the broken connection again and raise the same error
        // every frame.
        resumestep_ = 56;
        step_ = 16;
    } else if (websocket_ && socketStatus() == 0 && !socketConnected()) {
        // A connection the host opened itself is still being made: nothing
        // to read yet, and no lobby error.
    } else if (processSocketMessages() < 0 && websocket_) {
        // Reading without a connection gives a negative result as well; the test of websocket_
        // keeps that from counting as a lobby error.
        jobresult_ = kErrorReceiveIdle;
        fireEvent(KUV_EVENT_LOBBY_ERROR, nullptr);
        resumestep_ = 56;
        step_ = 16;
    }
}

void KuvManagerImpl::stepSignIn()
{
    switch (step_) {
    case 1:
        // Kept for step 31, which compares it with the id after the link to see whether the
        // account has changed.
        purchaseuserid_ = session_->userIdText();
        hadstoredtoken_ = newlylinked_ = false;
        tokenbuffer_.assign(kTokenBufferSize, 0);
        step_ = 2;
        break;
    case 2: {
        // Zero means the session is still loading and the step runs again next frame. The buffer
        // is a member because it must outlast those frames.
        const int loaded = session_->loadRefreshToken(tokenbuffer_.data(), kTokenBufferSize);
        if (loaded == 0) return;
        if (loaded < 0) {
            tokenbuffer_.clear();
            jobresult_ = loaded;
            failLogin(1);
            return;
        }
        // Ends the text even if the session filled the whole buffer.
        tokenbuffer_.back() = 0;
        refreshtoken_ = tokenbuffer_.data();
        // The token opens the account: its line keeps only a hint of it.
        debugPrint("refreshtoken <%s>\n", maskedSecret(refreshtoken_).c_str());
        hadstoredtoken_ = !refreshtoken_.empty();
        tokenbuffer_.clear();
        debugPrint("forcelogin %d\n", forcelogin_ ? 1 : 0);
        // With a stored token but forcelogin_ set, the dialog still opens (5); only an unforced
        // run with a token tries the refresh (3).
        step_ = forcelogin_ || refreshtoken_.empty() ? 5 : 3;
        break;
    }
    case 3:
        jobresult_ = 0;
        // The old token is dropped first, so a failed refresh leaves none behind. An empty token
        // does not raise the grant count.
        setAccessToken({});
        resetHttpJob();
        // Each part but the last brings its own "&", so the parts make one form body when joined
        // in order.
        httpjob_.bodyparts = {"grant_type=refresh_token&", "refresh_token=" + refreshtoken_ + "&",
                              "client_id=" + clientid_ + "&", "client_secret=" + clientsecret_};
        httpjob_.url = tokenurl_;
        startLoginJob("get_token", &KuvManagerImpl::performHttp);
        step_ = 4;
        break;
    case 4: {
        if (!loginJobDone()) return;
        closeDialog();
        if (jobresult_ < 0) {
            // A failed refresh shows no error: the player is asked to sign in instead.
            step_ = 5;
            return;
        }
        nlohmann::json answer;
        const bool isJson = parseServiceJson(httpjob_.responsetext, answer);
        setAccessToken(isJson ? getString(&answer, "access_token", "") : std::string());
        if (accessTokenCopy().empty()) {
            // JSON without a token means the service answered but granted nothing, so the login
            // dialog follows. An answer that is not JSON leads to the question of step 20, except
            // in dialog mode.
            step_ = isJson || dialogmode_ ? 5 : 20;
        } else if (refreshwanted_) {
            // The waiting calls are sent again with the new token, and the run ends without going
            // through profile and socket.
            onTokenRefreshed();
            step_ = 54;
        } else {
            step_ = 22;
        }
        break;
    }
    case 5:
        closeDialog();
        // The last entries are preset. The callback stores the new ones in the members that steps
        // 6 and 7 read.
        dialogid_ = MenuApi::openKuvLogin(mailaddress_, password_, dialogmode_,
                                          [this](const std::string& address, const std::string& password) {
                                              mailaddress_ = address;
                                              password_ = password;
                                          });
        step_ = 6;
        break;
    case 6: {
        const std::int32_t result = MenuApi::getResult(dialogid_);
        // A negative result means the dialog is still open.
        if (result < 0) return;
        closeDialog();
        if (result == kDialogLogin) {
            if (mailaddress_.empty() || password_.empty()) {
                // The address is checked first, so with both fields empty the player sees "warn0".
                errormessage_ = MenuApi::getSystemString(kuvMessageKey(mailaddress_.empty() ? "warn0" : "warn1"));
                step_ = 18;
            } else {
                step_ = 7;
            }
        } else if (result == kDialogForgotPassword || result == kDialogRegister) {
            platform::openUrl(result == kDialogForgotPassword ? forgetpasswordurl_ : mailregisturl_);
            // The dialog opens again next frame, ready for when the player returns from the web
            // page.
            step_ = 5;
        } else {
            jobresult_ = kErrorGivenUp;
            // Giving up resumes at 54, the end of the run. Other answers leave resumestep_ as it
            // is, and -1 there leads back to the login dialog.
            if (result == kDialogGiveUp) resumestep_ = 54;
            step_ = 16;
        }
        break;
    }
    case 7: {
        // "name//d" signs in as "name".
        const std::vector<std::string> parts = StringUtil::split(mailaddress_, "//");
        // Changes the member itself, before the job starts, so the next dialog shows the name
        // without the suffix. An address such as "name//x" stays whole.
        if (parts.size() >= 2 && parts[1] == "d") mailaddress_ = parts[0];
        closeDialog();
        dialogid_ = MenuApi::openInformation(orlet::OlQID(kuvMessageKey("lgnm")));
        startLoginJob("do_login", &KuvManagerImpl::doLogin);
        step_ = 8;
        break;
    }
    case 8:
        if (!loginJobDone()) return;
        closeDialog();
        if (jobresult_ >= 0) {
            step_ = 10;
        } else if (jobresult_ == kLoginAnswerUnreadable && !dialogmode_) {
            step_ = 20;
        } else {
            // The retry leads back to the dialog, with the entered address and password still in
            // place.
            failLogin(5);
        }
        break;
    default:
        break;
    }
}

// Session calls are polled: zero repeats the step next frame, a positive answer moves on, and a
// negative one reaches the check below the switch. Cases that use `return` skip that check.
void KuvManagerImpl::stepLink()
{
    int answer = 0;
    switch (step_) {
    case 10:
        closeDialog();
        dialogid_ = MenuApi::openInformation(orlet::OlQID(kuvMessageKey("lgnr")));
        // Environment "dev" and kuid "1005" give "kv_dev_1005". findLinkedAccount searches for the
        // same prefix, so the two must change together.
        accountkey_ = "kv_" + envname_ + "_" + user_->kuid;
        step_ = 11;
        return;
    case 11: {
        bool linked = false;
        answer = session_->findAccountKey(accountkey_.c_str(), &linked);
        if (answer <= 0) break;
        if (!linked) {
            if (hadstoredtoken_) {
                debugPrint("remove local purchase account.\n");
                session_->removeLocalAccount();
            }
            debugPrint("set reference K-uV Id with purchase id.\n");
            step_ = 14;
        } else if (dialogmode_) {
            // Only dialog mode asks before the existing link is used; otherwise step 13 registers
            // the key at once.
            closeDialog();
            dialogid_ = MenuApi::openOkCancel(orlet::OlQID(kuvMessageKeyAfter("ovw")));
            step_ = 12;
        } else {
            step_ = 13;
        }
        return;
    }
    case 12: {
        const std::int32_t result = MenuApi::getResult(dialogid_);
        if (result < 0) return;
        closeDialog();
        // Zero is OK; any other answer returns to the login dialog.
        step_ = result == 0 ? 13 : 5;
        return;
    }
    case 13:
        answer = session_->registerAccountKey(accountkey_.c_str());
        if (answer > 0) step_ = 15;
        break;
    case 14:
        answer = session_->linkAccountKey(accountkey_.c_str());
        if (answer > 0) step_ = 15;
        break;
    case 15:
        // Stored only after the key is registered or linked, so a failed link leaves the stored
        // token as it was.
        answer = session_->storeRefreshToken(refreshtoken_.c_str());
        if (answer > 0) {
            newlylinked_ = true;
            step_ = 22;
        }
        break;
    default:
        return;
    }
    // Every failure resumes at 10, not at the failing step. An error in step 14 therefore repeats
    // the lookup of step 11 before it links again.
    if (answer < 0) {
        jobresult_ = answer;
        failLogin(10);
    }
}

// The even steps open a dialog and the odd step after each waits for its answer. What follows
// depends on resumestep_, except after step 21.
void KuvManagerImpl::stepDialogs()
{
    std::int32_t result = -1;
    switch (step_) {
    case 16:
        closeDialog();
        // 54 and 56 have nothing to try again, so their dialog offers only OK.
        dialogid_ = resumestep_ == 54 || resumestep_ == 56 ? MenuApi::openOkError(jobresult_, jobresult_)
                                                           : MenuApi::openRetryError(jobresult_, jobresult_);
        step_ = 17;
        return;
    case 18:
        closeDialog();
        dialogid_ = MenuApi::openOkText(errormessage_, true);
        step_ = 19;
        return;
    case 20:
        closeDialog();
        dialogid_ = MenuApi::openOkCancel(orlet::OlQID(kuvMessageKeyAfter("cont")));
        step_ = 21;
        return;
    case 17:
    case 19:
    case 21:
        result = MenuApi::getResult(dialogid_);
        if (result < 0) return;
        closeDialog();
        break;
    default:
        return;
    }
    if (step_ == 21) {
        // OK ends this run, and from then on stepIdle answers login requests with the restart
        // note.
        if (result == 0) rebootneeded_ = true;
        step_ = result == 0 ? 54 : 5;
        return;
    }
    // Nothing to resume, as after the warning about an empty field: back to the login dialog.
    if (resumestep_ < 0) {
        step_ = 5;
        return;
    }
    if (step_ == 17 && (resumestep_ == 54 || resumestep_ == 56)) {
        fireEvent(KUV_EVENT_CLOSE_ERROR_DIALOG_OK, nullptr);
    }
    // Used once and cleared, or a later warning would jump to an old step.
    step_ = resumestep_;
    resumestep_ = -1;
}

// Unreadable text leaves the user untouched. In a readable answer a missing text becomes empty,
// while a missing onlineStatus or accountState keeps the earlier value.
void KuvManagerImpl::readOwnProfile(const std::string& text)
{
    nlohmann::json profile;
    if (!parseServiceJson(text, profile)) return;
    user_->kuid = getString(&profile, "kuid", "");
    user_->uuid = getString(&profile, "uuid", "");
    user_->name = getString(&profile, "name", "");
    imageurl_ = getString(&profile, "profileImageUrl", "");
    user_->image->url = imageurl_;
    user_->profileText = getString(&profile, "profileText", "");
    user_->purchaseId = getString(&profile, "purchaseId", "");
    if (!profile.is_object()) return;
    if (profile.contains("onlineStatus")) user_->onlineStatus = net::JsonUtil::getInt(&profile, "onlineStatus", 0);
    if (profile.contains("accountState")) {
        // State 1 alone means not linked; 0 or 2 sets the flag.
        contentslinked_ = net::JsonUtil::getInt(&profile, "accountState", 0) != 1;
    }
}

// Steps 24, 26 and 28 send a request and the step after each waits for it. The shared end below
// the switch relies on this pairing.
void KuvManagerImpl::stepProfile()
{
    switch (step_) {
    case 22:
        // The password sign-in has already given a kuid; after a token refresh it may have to be
        // looked up among the linked keys.
        step_ = user_->kuid.empty() ? 23 : 24;
        return;
    case 23: {
        std::string linked;
        const int found = findLinkedAccount(linked);
        if (found == 0) return;
        if (found < 0) {
            jobresult_ = found;
            failLogin(23);
            return;
        }
        user_->kuid = linked;
        // Keys can be listed without one that fits this environment, so a positive count still
        // needs this test.
        if (linked.empty()) {
            debugPrint("purchase id = %s\n", session_->userIdText().c_str());
            jobresult_ = kErrorNoLinkedId;
            failLogin(23);
        } else {
            step_ = 24;
        }
        return;
    }
    case 24:
        jobresult_ = 0;
        // Skips the profile, picture, region and registration and goes straight to the socket
        // token.
        if (workaround("workaround_kuv_problem2")) {
            step_ = 41;
            return;
        }
        resetHttpJob();
        httpjob_.url = apiUrl("/user/me/profile?contentsId=" + contentsid_);
        startLoginJob("get_profile", &KuvManagerImpl::performHttp);
        step_ = 25;
        return;
    case 26:
        jobresult_ = 0;
        resetHttpJob();
        httpjob_.url = imageurl_;
        startLoginJob("get_image", &KuvManagerImpl::downloadHttpJob);
        step_ = 27;
        return;
    case 28:
        nonce_ = newRequestId();
        jobresult_ = 0;
        resetHttpJob();
        httpjob_.url = apiUrl("/utility/ip/region");
        startLoginJob("get_area", &KuvManagerImpl::performHttp);
        step_ = 29;
        return;
    case 25:
    case 27:
    case 29:
        if (!loginJobDone()) return;
        if (step_ != 29) closeDialog();
        break;
    case 30: {
        // Only a link made in this run registers the profile. It comes after the region request
        // because it passes country_ on.
        if (!newlylinked_) {
            step_ = 31;
            return;
        }
        const int registered = session_->registerProfile(user_->name.c_str(), country_.c_str(), user_->kuid.c_str());
        if (registered == 0) return;
        if (registered < 0) {
            jobresult_ = registered;
            failLogin(30);
        } else {
            step_ = 31;
        }
        return;
    }
    case 31: {
        const std::string userId = session_->userIdText();
        // finishLogin turns this flag into the account-change event.
        if (userId != purchaseuserid_) {
            accountchanged_ = true;
            purchaseuserid_ = userId;
        }
        step_ = 32;
        return;
    }
    case 32:
        // The socket steps wait until the session has finished saving.
        if (!session_->saveDatabaseBusy()) step_ = 41;
        return;
    default:
        return;
    }
    // A finished profile, picture or region request.
    if (jobresult_ < 0) {
        // With this setting a failed request is dropped and the rest of the profile steps are
        // skipped.
        if (workaround("workaround_kuv_problem")) {
            jobresult_ = 0;
            step_ = 41;
        } else {
            // Back to the sending step: a failure in 27 resumes at 26.
            failLogin(step_ - 1);
        }
        return;
    }
    if (step_ == 25) {
        readOwnProfile(httpjob_.responsetext);
        // Without a name or a picture URL the login dialog opens instead of the download.
        step_ = user_->name.empty() || imageurl_.empty() ? 5 : 26;
    } else if (step_ == 27) {
        // The data must be in place before the listeners are told of it.
        user_->image->data = httpjob_.responsebytes;
        user_->notifyImageListeners();
        step_ = 28;
    } else {
        nlohmann::json region;
        // An unreadable answer keeps the country known so far; the login goes on either way.
        if (parseServiceJson(httpjob_.responsetext, region)) country_ = getString(&region, "country", "");
        step_ = 30;
    }
}

} // namespace dravel::fw::kuv
