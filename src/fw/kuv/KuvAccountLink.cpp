// The account link by login (slot 96) and the outward-user page (slot 95).
// The link is a step machine run once a frame from update: the login
// dialog, its warnings and pages, the link request, and an error dialog for
// a failed or abandoned attempt. Every caller that asked during one attempt
// hears the same outcome once.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dravel/fw/frame/WebViewRequest.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/util/Base64.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvQuery.h"
#include "fw/kuv/KuvRequests.h"

namespace dravel::fw::kuv {
namespace {

using menu::MenuApi;

// Told to the waiters and shown in the error dialog when the login dialog ends with an answer
// other than login, forgotten password or register.
constexpr std::int32_t kLinkAbandoned = -15003;
// The outward page's answer when the login run ended without a token.
constexpr std::int32_t kErrorOutwardRefused = -15022;
// The login dialog's answers.
constexpr std::int32_t kLinkDialogLogin = 1;
constexpr std::int32_t kLinkDialogForgotPassword = 2;
constexpr std::int32_t kLinkDialogRegister = 3;
// The web view's event when the page has closed.
constexpr int kWebViewClosed = 4;

std::string base64Of(const std::string& text)
{
    std::string encoded = Base64::encodeToString(text.data(), text.size());
    encoded.pop_back(); // the terminator
    return encoded;
}

} // namespace

// An existing link is answered within this call. Otherwise the callback is only queued, and
// linkAccountStep starts the attempt or, if one is running, carries on with it.
void KuvManagerImpl::linkAccount(KuvLinkCallback callback)
{
    if (contentslinked_) {
        if (callback) callback(0, false);
        return;
    }
    linkrequested_ = true;
    linkwaiters_.push_back(std::move(callback));
}

void KuvManagerImpl::closeLinkDialog()
{
    // An id of -1 means that no dialog is open, so steps can call this before opening their own
    // without checking first.
    if (linkdialogid_ >= 0) MenuApi::closeMenu(linkdialogid_);
    linkdialogid_ = -1;
}

void KuvManagerImpl::answerLinkWaiters(int code, bool matching)
{
    // A waiter may ask again; it waits for the next attempt.
    const std::vector<KuvLinkCallback> waiters = linkwaiters_;
    // The walk uses a copy because a waiter that calls linkAccount appends to linkwaiters_, which
    // could move the elements being walked.
    for (const KuvLinkCallback& waiter : waiters) {
        if (waiter) waiter(code, matching);
    }
}

// Each call runs one step. A successful attempt goes 0, 1, 2, 3, 4, 9 and back to 0. An empty
// field leads from 2 through 7 and 8 back to 1; an abandoned login goes from 2, and a failed
// request from 4, through 5 and 6 to 9. linknextstep_ tells steps 6 and 8 where to go once their
// dialog is answered.
void KuvManagerImpl::linkAccountStep()
{
    switch (linkstep_) {
    case 0:
        if (linkrequested_) linkstep_ = 1;
        return;
    case 1:
        closeLinkDialog();
        // The stored address and password are passed in again when the dialog reopens. Step 2
        // reads what this callback stores, so the callback has to run before the dialog reports
        // its answer.
        linkdialogid_ = MenuApi::openKuvLogin(linkmailaddress_, linkpassword_, true,
                                              [this](const std::string& address, const std::string& password) {
                                                  linkmailaddress_ = address;
                                                  linkpassword_ = password;
                                              });
        linkstep_ = 2;
        return;
    case 2: {
        const std::int32_t decided = MenuApi::getResult(linkdialogid_);
        // A negative result means no answer yet; the step stays at 2 and asks again on the next
        // call.
        if (decided < 0) return;
        closeLinkDialog();
        if (decided == kLinkDialogLogin) {
            // The address is tested first, so with both fields empty the warning is the one for
            // the address.
            if (linkmailaddress_.empty() || linkpassword_.empty()) {
                // The system string of the key, or the key itself.
                linkmessage_ = MenuApi::getSystemString(kuvMessageKey(linkmailaddress_.empty() ? "warn0" : "warn1"));
                linknextstep_ = 1;
                linkstep_ = 7;
            } else {
                linkstep_ = 3;
            }
        } else if (decided == kLinkDialogForgotPassword || decided == kLinkDialogRegister) {
            platform::openUrl(decided == kLinkDialogForgotPassword ? forgetpasswordurl_ : mailregisturl_);
            // Step 1 shows the login dialog again, so opening a page does not end the attempt and
            // the waiters stay queued.
            linkstep_ = 1;
        } else {
            linkresult_ = kLinkAbandoned;
            // The waiters are told before the error dialog opens. Step 9 later clears the list
            // without calling it, so the outcome is not told twice.
            answerLinkWaiters(kLinkAbandoned, false);
            linknextstep_ = 9;
            linkstep_ = 5;
        }
        return;
    }
    case 3:
        // Set before the request starts, so that an answer arriving during the call is not
        // overwritten by this flag.
        linkbusy_ = true;
        linkContentsUserByLogin(linkmailaddress_, linkpassword_, [this](int code, bool matching) {
            // Only a failure is stored. On success linkresult_ keeps its value of 0, which step 4
            // takes as no error.
            if (code < 0) linkresult_ = code;
            answerLinkWaiters(code, matching);
            linkbusy_ = false;
        });
        linkstep_ = 4;
        return;
    case 4:
        // A stored error goes to the dialog and then to cleanup. Without one, the step waits until
        // linkbusy_ is cleared.
        if (linkresult_ < 0) {
            linknextstep_ = 9;
            linkstep_ = 5;
        } else if (!linkbusy_) {
            linkstep_ = 9;
        }
        return;
    case 5:
        closeLinkDialog();
        linkdialogid_ = MenuApi::openOkError(linkresult_, linkresult_);
        linkstep_ = 6;
        return;
    case 7:
        closeLinkDialog();
        linkdialogid_ = MenuApi::openOkText(linkmessage_, true);
        linkstep_ = 8;
        return;
    case 6:
    case 8:
        if (MenuApi::getResult(linkdialogid_) < 0) return;
        closeLinkDialog();
        // The target is used once and then reset: a warning set it to 1 to return to the login, an
        // error set it to 9 to finish. Step 1 is the fallback when none was set.
        linkstep_ = linknextstep_ < 0 ? 1 : linknextstep_;
        linknextstep_ = -1;
        return;
    case 9:
        closeLinkDialog();
        linkstep_ = 0;
        linknextstep_ = -1;
        // Left negative, this would send the next attempt into the error dialog as soon as it
        // reached step 4.
        linkresult_ = 0;
        // Step 0 would start another attempt at once if this stayed set.
        linkrequested_ = false;
        // Those that asked after the outcome was told are let go uncalled.
        linkwaiters_.clear();
        return;
    default:
        return;
    }
}

void KuvManagerImpl::linkContentsUserByLogin(const std::string& mailAddress, const std::string& password,
                                             KuvLinkCallback callback)
{
    const nlohmann::json body = {{"purchaseId", purchaseuserid_}, {"account", mailAddress},
                                 {"contentsId", contentsid_},     {"password", base64Of(password)},
                                 {"state", oauthstate_},          {"scope", "basic"}};
    callApiPost("/user/link_contents_user_by_login", kJsonContentType, compactJson(body),
                [this, callback = std::move(callback)](const json::NlohmannJsonHelper& answer, int code) {
                    readLinkResult(answer, code, callback);
                });
}

void KuvManagerImpl::readLinkResult(const json::NlohmannJsonHelper& answer, int code, const KuvLinkCallback& callback)
{
    if (code >= 0) {
        // Set on any code of 0 or more, even when the answer carries no linkedUser. The user and
        // token fields are filled before the callback runs, so it already sees the new state.
        contentslinked_ = true;
        if (answer.has("linkedUser")) {
            const json::NlohmannJsonHelper linked = answer.child("linkedUser");
            user_->kuid = linked.getString("kuid", "");
            user_->uuid = linked.getString("uuid", "");
            user_->purchaseId = linked.getString("purchaseId", "");
            user_->name = linked.getString("name", "");
            user_->profileText = linked.getString("profileText", "");
            imageurl_ = linked.getString("profileImageUrl", "");
            user_->image->url = imageurl_;
            user_->image->data.clear();
            // An answer without onlineStatus leaves the old status in place, whereas missing text
            // fields become empty.
            if (linked.has("onlineStatus")) user_->onlineStatus = linked.getInt("onlineStatus", 0);
            requestUserImage(user_);
        }
        // Without resultOAuth both tokens stay as they were.
        if (answer.has("resultOAuth")) {
            const json::NlohmannJsonHelper tokens = answer.child("resultOAuth");
            refreshtoken_ = tokens.getString("refresh_token", "");
            setAccessToken(tokens.getString("access_token", ""));
        }
    }
    // The second argument is true only if the link succeeded and isInitialized() holds after the
    // updates above.
    if (callback) callback(code, code >= 0 && isInitialized());
}

void KuvManagerImpl::getOutwardUser(KuvLinkCallback callback)
{
    // The page opens once a token newer than the one held now has come.
    TokenWaiter open = [this, callback = std::move(callback)](bool refreshed) {
        if (refreshed) {
            showOutwardUser(callback);
        } else if (callback) {
            callback(kErrorOutwardRefused, false);
        }
    };
    std::uint64_t grant = 0;
    // Called for the number it writes to grant, which tells waitForToken which token is already
    // held; the returned text is not used.
    accessTokenCopy(grant);
    waitForToken(grant, std::move(open));
}

void KuvManagerImpl::showOutwardUser(const KuvLinkCallback& callback)
{
    frame::WebViewRequest request;
    request.flag4 = true;
    // The token is read when the page opens rather than when it was asked for, so the header
    // carries the refreshed one.
    request.strings["Authorization"] = "Bearer " + accessTokenCopy();
    host_.openWebViewRequest(request, webPageUrl("/outward/user"), [callback](int event, const std::string&) {
        // Events other than closing are ignored. Closing reports 0 whatever was done on the page.
        if (event == kWebViewClosed && callback) callback(0, false);
    });
}

} // namespace dravel::fw::kuv
