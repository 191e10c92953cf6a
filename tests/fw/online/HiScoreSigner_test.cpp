// The store sign-in driver: runs only when asked and configured, answers 0
// on every call but the one that ends its run.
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

TEST(HiScoreSigner, NoImplementationGivesMinus14055)
{
    const std::string config = "achievement {\n}\n";
    HiScoreSigner signer(config);
    EXPECT_EQ(signer.signIn(), 0);
    EXPECT_FALSE(signer.isBusy()) << "not asked";

    testing::internal::CaptureStderr();
    hiscore::setLogEnabled(true);
    signer.requestSignIn();
    EXPECT_EQ(signer.signIn(), 0);
    EXPECT_TRUE(signer.isBusy());
    EXPECT_EQ(runSigner(signer), (std::vector<int>{0, hiscore::kErrorSignerNoImplementation}));
    hiscore::setLogEnabled(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("> [HISCORE] signIn: no instance\n"), std::string::npos);
    EXPECT_FALSE(signer.isBusy());
    EXPECT_EQ(signer.signIn(), 0) << "idle again";
}

TEST(HiScoreSigner, RunsTheStoreSignInOnlyWithAConfiguration)
{
    struct SlowStore final : dravel::test::FakeStoreClient {
        SlowStore() : FakeStoreClient("42") {}
        int signIn() override { return ++calls < 3 ? 0 : 1; }
        int calls = 0;
    } store;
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
    EXPECT_EQ(runSigner(signer), (std::vector<int>{0, 0, 0, 0, 1}));
    hiscore::setLogEnabled(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("signIn: ret=0\n"), std::string::npos);
    EXPECT_NE(err.find("signIn: ret=1\n"), std::string::npos);
    EXPECT_EQ(store.calls, 3);
}

} // namespace
