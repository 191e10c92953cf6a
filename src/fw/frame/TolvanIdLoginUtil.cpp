/*
 * Logs in through a small state machine that update() moves on by at most one step per call: input
 * is blocked, the dialog is shown, a page job and then a form job run, and finish() reports the
 * outcome. The two jobs and the steps meet in the members: a job writes result_, the tokens and
 * the cookie, and the steps look at them only after jobEnded() has returned true. A negative
 * result_ leads through the error dialog back to the login dialog. Step 1 has to come before the
 * rest of a run, because it creates the jobs_ that the later steps use.
 */
#include "fw/frame/TolvanIdLoginUtil.h"

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/ExternalAccountHost.h"
#include "fw/frame/MakerIdPage.h"
#include "fw/frame/WebRequests.h"

namespace dravel::fw::frame {
namespace {

using menu::MenuApi;

// The numbers do not follow the order of the links: result 3 opens links[0], 2 opens links[1] and
// 5 opens links[2].
enum Decision : int { kLogIn = 1, kSecondLink = 2, kFirstLink = 3, kCancel = 4, kThirdLink = 5 };

} // namespace

ExternalAccountManager::TolvanIdLoginUtil::TolvanIdLoginUtil(ExternalAccountHost& host) : host_(host) {}

ExternalAccountManager::TolvanIdLoginUtil::~TolvanIdLoginUtil()
{
    // The jobs write into this object: they end before it goes.
    thread::JobManager::destroyInstance(jobs_);
}

void ExternalAccountManager::TolvanIdLoginUtil::requestLogin(Completion completion)
{
    completion_ = std::move(completion);
    // Only step 0 consumes this flag, so a run never starts in the middle of another one.
    startRequest_ = true;
}

void ExternalAccountManager::TolvanIdLoginUtil::update()
{
    int decision = -1;
    // Steps 0 and 1 wait and set up, 2 and 3 show the dialog, 4 and 5 fetch the page, 6 waits for
    // the form, 8 and 9 show an error, and 10 ends the run. There is no step 7.
    switch (step_) {
    case 0:
        if (startRequest_) {
            startRequest_ = false;
            step_ = 1;
        }
        break;
    case 1:
        jobs_ = thread::JobManager::createAndStart("get_token", 1);
        host_.blockInput();
        // A token of an earlier run must not end this one as a login.
        loginToken_.clear();
        result_ = 0;
        step_ = 2;
        break;
    case 2:
        openLoginDialog();
        step_ = 3;
        break;
    case 3:
        decision = MenuApi::getResult(loginDialog_);
        if (decision == kLogIn) {
            step_ = 4;
        } else if (decision == kSecondLink || decision == kFirstLink || decision == kThirdLink) {
            const MakerIdSite site = host_.makerIdSite();
            const std::size_t link = decision == kFirstLink ? 0 : decision == kSecondLink ? 1 : 2;
            host_.openExternalUrl(site.links[link]);
            // Opening a link does not end the run: step 2 closes this dialog and opens a fresh one
            // with the stored texts.
            step_ = 2;
        } else if (decision == kCancel) {
            // result_ stays as it is, so the completion gets the last attempt's result. The login
            // token is still empty here, since an attempt that yields one goes straight to step
            // 10.
            step_ = 10;
        }
        break;
    case 4:
        result_ = 0;
        postPageJob();
        step_ = 5;
        break;
    case 5:
        if (jobEnded()) {
            if (result_ < 0) {
                step_ = 8;
            } else {
                // The form needs the form token, the CSRF token and the cookie that the page job
                // stored, so it is queued only now.
                postFormJob();
                step_ = 6;
            }
        }
        break;
    case 6:
        if (jobEnded()) {
            step_ = result_ < 0 ? 8 : 10;
        }
        break;
    case 8:
        errorDialog_ = MenuApi::openOkError(result_, result_);
        step_ = 9;
        break;
    case 9:
        // The result stays negative until the message is answered; after that step 2 starts over
        // with the login dialog.
        if (MenuApi::getResult(errorDialog_) >= 0) {
            MenuApi::closeMenu(errorDialog_);
            errorDialog_ = -1;
            step_ = 2;
        }
        break;
    case 10:
        if (jobs_ == nullptr || jobs_->inFlight() == 0) {
            finish();
        } else {
            jobs_->update();
        }
        break;
    default:
        break;
    }
}

void ExternalAccountManager::TolvanIdLoginUtil::openLoginDialog()
{
    if (loginDialog_ >= 0) {
        MenuApi::closeMenu(loginDialog_);
    }
    loginDialog_ =
        MenuApi::openTolvanLogin(email_, password_, [this](const std::string& address, const std::string& password) {
            email_ = address;
            password_ = password;
        });
}

void ExternalAccountManager::TolvanIdLoginUtil::postPageJob()
{
    // Set before the job is queued, because both jobs read it from their worker.
    loginUrl_ = makerIdLoginUrl(host_.makerIdSite().host);
    jobs_->addJob([this](const thread::JobManager::JobStartInfo&) {
        if (loginUrl_.empty()) {
            result_ = net::Http::kTransferFailed;
            return;
        }
        WebGet request;
        request.url_ = loginUrl_;
        request.perform();
        // An answer without a cookie leaves the earlier one in place for the form.
        if (!request.cookie().empty()) {
            cookie_ = request.cookie();
        }
        result_ = request.resultCode();
        if (result_ >= 0 && !request.body_.empty()) {
            // Seeded with the values held so far, so whatever readLoginPage() does not set is
            // written back unchanged.
            LoginPageTokens tokens{csrfToken_, formToken_};
            readLoginPage(request.bodyText(), tokens);
            csrfToken_ = tokens.csrfToken;
            formToken_ = tokens.formToken;
        }
        if (result_ >= 0 && formToken_.empty()) {
            debugPrint("TolvanIdLogin: the login page has no form token\n");
            result_ = kErrorNoFormToken;
        }
    });
}

void ExternalAccountManager::TolvanIdLoginUtil::postFormJob()
{
    jobs_->addJob([this](const thread::JobManager::JobStartInfo&) {
        WebPost request;
        request.url_ = loginUrl_;
        request.appendPostData(loginFormBody(email_, password_, formToken_));
        request.cookie_ = cookie_;
        request.csrfToken_ = csrfToken_;
        request.perform();
        result_ = request.resultCode();
        if (result_ >= 0 && !request.body_.empty()) {
            loginToken_ = readLoginToken(request.bodyText());
        }
        // A transfer that went well is not yet a login. Without a token in the answer, result_
        // turns from 0 or more into -15201, and step 6 goes to the error dialog instead of to
        // finish().
        if (result_ >= 0 && loginToken_.empty()) {
            debugPrint("TolvanIdLogin: the answer page has no login token\n");
            result_ = kErrorNoLoginToken;
        }
    });
}

bool ExternalAccountManager::TolvanIdLoginUtil::jobEnded()
{
    jobs_->update();
    return jobs_->inFlight() == 0;
}

void ExternalAccountManager::TolvanIdLoginUtil::finish()
{
    if (jobs_ != nullptr) {
        jobs_->waitAll();
    }
    thread::JobManager::destroyInstance(jobs_);
    if (loginDialog_ >= 0) {
        MenuApi::closeMenu(loginDialog_);
        loginDialog_ = -1;
    }
    host_.releaseInput();
    // Back to idle before the completion runs, so a request made inside it is picked up by the
    // next update().
    step_ = 0;
    // Taken first: the completion may ask for the next run.
    const Completion completion = std::move(completion_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly, and before
    // the call, which may store a new one.
    completion_ = nullptr;
    if (completion) {
        completion(result_, loginToken_);
    }
}

} // namespace dravel::fw::frame
