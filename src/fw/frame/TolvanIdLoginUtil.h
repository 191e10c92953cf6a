#pragma once
// The maker-ID login without a browser: a dialog asks for the e-mail address
// and the password, a job fetches the login page for its tokens and cookie,
// a second job posts the form and reads the login token from the answer. The
// jobs run one after the other on a one-worker job manager of the run's own;
// errors bring the dialog back with the texts kept, only its cancel ends the
// run. Stepped every frame by the external account manager.
#include <cstdint>
#include <functional>
#include <string>

#include "fw/frame/ExternalAccountManager.h"

namespace dravel::fw::thread {
class JobManager;
} // namespace dravel::fw::thread

namespace dravel::fw::frame {

class ExternalAccountHost;

class ExternalAccountManager::TolvanIdLoginUtil {
public:
    static constexpr int kErrorNoFormToken = -15200;
    static constexpr int kErrorNoLoginToken = -15201;

    // (result, login token): 0 with a token is a login; a cancelled dialog
    // reports the last attempt's result (0 when none was made).
    using Completion = std::function<void(int result, const std::string& loginToken)>;

    explicit TolvanIdLoginUtil(ExternalAccountHost& host);
    ~TolvanIdLoginUtil();
    TolvanIdLoginUtil(const TolvanIdLoginUtil&) = delete;
    TolvanIdLoginUtil& operator=(const TolvanIdLoginUtil&) = delete;

    // The run starts on the next update.
    void requestLogin(Completion completion);
    void update();

    int step() const { return step_; }
    int loginDialog() const { return loginDialog_; }

private:
    void openLoginDialog();
    void postPageJob();
    void postFormJob();
    // Steps 5 and 6: false while the job runs.
    bool jobEnded();
    void finish();

    ExternalAccountHost& host_;
    int step_ = 0;
    int result_ = 0;
    int loginDialog_ = -1;
    int errorDialog_ = -1;
    std::string email_;
    std::string password_;
    // Written by the jobs; read once the manager has no job in flight.
    std::string formToken_;
    std::string loginToken_;
    std::string csrfToken_;
    std::string cookie_;
    std::string loginUrl_;
    thread::JobManager* jobs_ = nullptr;
    bool startRequest_ = false;
    Completion completion_;
};

} // namespace dravel::fw::frame
