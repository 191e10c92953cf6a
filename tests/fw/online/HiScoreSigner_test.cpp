// The store sign-in driver: runs only when asked and configured, answers 0
// on every call but the one that ends its run, goes from the request to the
// store's answer without a call of its own between, and takes a request
// made during a run as that run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeStoreClient.h"
#include "dravel/fw/online/OnlineServices.h"
#include "hiscore/HiScore.h"

namespace {

using dravel::fw::online::HiScoreSigner;

// The answers of every call until one is not 0 (at most 10 calls).
std::vector<int> runSigner(HiScoreSigner& signer)
{
    std::vector<int> answers;
    do {
        answers.push_back(signer.signIn());
    } while (answers.back() == 0 && answers.size() < 10);
    return answers;
}

// A store whose sign-in answers 0 until its `answerOnCall`-th call.
struct SlowStore final : dravel::test::FakeStoreClient {
    explicit SlowStore(int answerOnCall) : FakeStoreClient("42"), answerOnCall(answerOnCall) {}
    int signIn() override { return ++calls < answerOnCall ? 0 : 1; }
    int answerOnCall;
    int calls = 0;
};

TEST(HiScoreSigner, NoImplementationGivesMinus14055InTheCallOfTheRequest)
{
    const std::string config = "achievement {\n}\n";
    HiScoreSigner signer(config);
    EXPECT_EQ(signer.signIn(), 0);
    EXPECT_FALSE(signer.isBusy()) << "not asked";

    testing::internal::CaptureStderr();
    hiscore::setLogEnabled(true);
    signer.requestSignIn();
    EXPECT_EQ(signer.signIn(), hiscore::kErrorSignerNoImplementation);
    hiscore::setLogEnabled(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("> [HISCORE] signIn: no instance\n"), std::string::npos);
    EXPECT_FALSE(signer.isBusy());
    EXPECT_FALSE(signer.isSignInRequested());
    EXPECT_EQ(signer.signIn(), 0) << "idle again";
}

TEST(HiScoreSigner, RunsTheStoreSignInOnlyWithAConfiguration)
{
    SlowStore store(3);
    const std::string empty;
    HiScoreSigner unconfigured(empty);
    unconfigured.requestSignIn();
    EXPECT_EQ(runSigner(unconfigured), std::vector<int>(10, 0));
    EXPECT_EQ(store.calls, 0);

    const std::string config = "achievement {\n}\n";
    HiScoreSigner signer(config);
    signer.requestSignIn();
    testing::internal::CaptureStderr();
    hiscore::setLogEnabled(true);
    // One call for each of the store's answers: the run ends in the call the
    // store says yes.
    EXPECT_EQ(runSigner(signer), (std::vector<int>{0, 0, 1}));
    hiscore::setLogEnabled(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("signIn: ret=0\n"), std::string::npos);
    EXPECT_NE(err.find("signIn: ret=1\n"), std::string::npos);
    EXPECT_EQ(store.calls, 3);
    EXPECT_FALSE(signer.isBusy());
}

TEST(HiScoreSigner, RequestDuringARunIsThatRun)
{
    SlowStore store(2);
    const std::string config = "achievement {\n}\n";
    HiScoreSigner signer(config);
    signer.requestSignIn();
    EXPECT_EQ(signer.signIn(), 0);
    ASSERT_TRUE(signer.isBusy());
    // A second asker (the standby after the start-up) while the store works.
    signer.requestSignIn();
    EXPECT_FALSE(signer.isSignInRequested());
    EXPECT_EQ(signer.signIn(), 1);
    EXPECT_FALSE(signer.isBusy());
    EXPECT_EQ(runSigner(signer), std::vector<int>(10, 0)) << "no second run";
    EXPECT_EQ(store.calls, 2);

    // Asked again once the run is over, it signs in again.
    signer.requestSignIn();
    EXPECT_TRUE(signer.isSignInRequested());
    store.calls = 0;
    EXPECT_EQ(runSigner(signer), (std::vector<int>{0, 1}));
}

} // namespace
