// The external account links over a session held in memory and dialogs
// answered from a script: the keys, the link, move and unlink runs, the
// offline and failing runs, and the maker ID's browser login.
#include "fw/frame/ExternalAccountManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeAccountHost.h"
#include "../../menu/RecordingMenuHost.h"
#include "TempDir.h"
#include "dravel/fw/menu/MenuApi.h"
#include "hiscore/HiScore.h"
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"

namespace dravel::fw::frame {
namespace {

using menu::MenuApi;
using test::FakeAccountHost;

// Bit 14, and 14 is the kind that AccountKeys below turns into an "st_" key. The maker ID tests
// pass 0x100, bit 8, for the kind whose keys start with "tvn_".
constexpr std::uint64_t kStoreMask = 0x4000;

class AccountLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        MenuApi::setHost(&menuHost_);
        MenuApi::initialize();
    }
    void TearDown() override
    {
        // hiscore and MenuApi keep raw pointers to members of this fixture beyond one test, so
        // they are detached here, before store_ and menuHost_ are destroyed. Leftover scripted
        // answers are dropped as well, or the next test's dialogs could take them.
        hiscore::setImpl(nullptr);
        MenuApi::scriptAnswers({});
        // terminate() returns 0 while it still has work, so it is repeated, with the menu host
        // still attached.
        while (MenuApi::terminate() == 0) {
        }
        MenuApi::setHost(nullptr);
    }

    // A store whose signed-in player is `id`.
    void signInStore(const char* id)
    {
        hiscore::platform::local::LocalStoreSettings settings;
        settings.playerId = id;
        settings.applicationId = 1;
        settings.folder = dir_.file("store");
        store_ = std::make_unique<hiscore::platform::local::HiScoreLocalStoreImpl>(settings, nullptr);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // a store set.
        ASSERT_EQ(store_->doInitialize(0), 1);
        hiscore::setImpl(store_.get());
    }

    // Runs a link of `mask` to its completion with the dialogs answered by
    // `answers`; the result, or none when it never completed.
    std::optional<int> run(std::vector<std::int32_t> answers, std::uint64_t mask = kStoreMask)
    {
        // The script has to be in place before the first update opens a dialog.
        MenuApi::scriptAnswers(std::move(answers));
        std::optional<int> result;
        int completions = 0;
        manager_.requestLinks(
            [&](int r) {
                result = r;
                ++completions;
            },
            mask);
        // The fake host answers an operation on its second call, so a run of four operations needs
        // at least eight calls. The bound of 200 frames turns a link that hangs into an empty
        // result, which fails the caller's comparison.
        for (int frame = 0; frame < 200 && !result; ++frame) {
            manager_.update();
            MenuApi::update(0.1f);
            // newDialogs() sees just the menus open at that moment, so it is polled in each frame.
            // It remembers menu ids, so a dialog that stays open is recorded once. dialogs_ is not
            // cleared here and adds up over several runs in one test.
            for (const std::string& text : host_.newDialogs()) {
                dialogs_.push_back(text);
            }
            if (frame == 0) {
                EXPECT_EQ(host_.inputLock, 1);
            }
        }
        // Whatever the outcome, the completion may not fire twice, the input lock has to be given
        // back and the manager has to be idle again, ready for another request.
        EXPECT_LE(completions, 1);
        EXPECT_EQ(host_.inputLock, 0);
        EXPECT_EQ(manager_.step(), 0);
        return result;
    }

    // Declaration order matters: manager_ is built over host_ and is destroyed before it, and
    // store_ goes before the folder it was opened in.
    test::TempDir dir_;
    test::RecordingMenuHost menuHost_;
    FakeAccountHost host_;
    ExternalAccountManager manager_{host_};
    std::unique_ptr<hiscore::platform::local::HiScoreLocalStoreImpl> store_;
    std::vector<std::string> dialogs_;
};

TEST(AccountKeys, MakeAndParse)
{
    FakeAccountHost host;
    const ExternalAccountManager manager(host);
    struct Make {
        int kind;
        const char* name;
        const char* environment;
        const char* key;
    };
    // A key is prefix, environment and name joined by underscores. A null environment falls back
    // to the host's, "dev" here. Kind 3 has no prefix but keeps the separator, giving "_dev_x".
    for (const Make& c :
         {Make{14, "42", nullptr, "st_dev_42"}, Make{8, "TOK", "rel", "tvn_rel_TOK"},
          Make{13, "u1", nullptr, "kv_dev_u1"}, Make{9, "g", nullptr, "gc_dev_g"}, Make{3, "x", nullptr, "_dev_x"}}) {
        EXPECT_EQ(manager.makeAccountKey(c.kind, c.name, c.environment), c.key) << c.kind;
    }
    struct Parse {
        const char* text;
        const char* environment;
        const char* id;
    };
    // The text may be a comma-separated list, and just a "kv" entry of the wanted environment
    // counts. The id is all that follows the prefix, so "kv_dev_u_2" gives "u_2" with its
    // underscore. A missing entry, another environment or an empty id gives an empty string.
    for (const Parse& c : {Parse{"kv_dev_abc", nullptr, "abc"}, Parse{"st_dev_1,kv_dev_u_2", nullptr, "u_2"},
                           Parse{"kv_rel_abc", nullptr, ""}, Parse{"kv_rel_abc", "rel", "abc"},
                           Parse{"st_dev_42", nullptr, ""}, Parse{"kv_dev_", nullptr, ""}}) {
        EXPECT_EQ(manager.parseAccountKey(c.text, c.environment), c.id) << c.text;
    }
    EXPECT_EQ(manager.parseAccountKey(nullptr, nullptr), "");
}

TEST_F(AccountLinks, ListedStoreKeyCompletesWith0WithoutDialog)
{
    // No store is signed in: a listed key is enough, and the player id is not needed. The key of
    // another kind in front must not end the search.
    host_.listed = {"tvn_dev_T", "st_dev_42"};
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(host_.calls, (std::vector<int>{FakeAccountHost::kList}));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(AccountLinks, StoreKeyOfOtherEnvironmentIsNotALink)
{
    signInStore("42");
    host_.listed = {"st_rel_42"};
    EXPECT_EQ(run({0}), 0);
    // List, find, link, list again: the "rel" key does not count in "dev", so the run goes on as
    // if nothing were linked.
    EXPECT_EQ(host_.calls, (std::vector<int>{76, 74, 70, 76}));
}

TEST_F(AccountLinks, UnregisteredKeyIsLinkedAndListedAgain)
{
    signInStore("42");
    EXPECT_EQ(run({0}), 0);
    EXPECT_EQ(host_.calls, (std::vector<int>{76, 74, 70, 76}));
    EXPECT_EQ(host_.listed, (std::vector<std::string>{"st_dev_42"}));
    EXPECT_EQ(dialogs_, (std::vector<std::string>{"msg_st_done"}));
}

TEST_F(AccountLinks, KeyOfAnotherAccountMovesTheSession)
{
    signInStore("42");
    // Owned but not listed means that the key belongs to another account. The run then registers
    // with the key instead of linking it, and completes with 1 rather than 0.
    host_.owned = {"st_dev_42"};
    EXPECT_EQ(run({0}), 1);
    EXPECT_EQ(host_.calls, (std::vector<int>{76, 74, FakeAccountHost::kRegister}));
    EXPECT_EQ(host_.registered, "st_dev_42");
    EXPECT_EQ(dialogs_, (std::vector<std::string>{"msg_dtt_done"}));
}

TEST_F(AccountLinks, NoPlayerIdGivesMinus14207)
{
    // No store at all, then a store without a signed-in player.
    EXPECT_EQ(run({0}), ExternalAccountManager::kErrorNoPlayerId);
    signInStore("");
    EXPECT_EQ(run({0}), -14207);
    EXPECT_EQ(dialogs_, (std::vector<std::string>{"error -14207", "error -14207"}));
    // One list request per run: without a player id no key can be made, so nothing is looked up.
    EXPECT_EQ(host_.calls, (std::vector<int>{76, 76}));
}

TEST_F(AccountLinks, SessionErrorIsShownAndHandedOn)
{
    signInStore("42");
    struct Case {
        int operation;
        std::vector<int> calls;
    };
    for (const Case& c : {Case{76, {76}}, Case{74, {76, 74}}, Case{70, {76, 74, 70}}}) {
        host_.calls.clear();
        // Replacing the map leaves one failing operation per case. The fake records an operation
        // before it looks up the failure, so the expected calls end with the one that failed. A
        // failed link adds no key, so the next case starts unlinked too.
        host_.failures = {{c.operation, -33}};
        dialogs_.clear();
        EXPECT_EQ(run({0}), -33) << c.operation;
        EXPECT_EQ(host_.calls, c.calls) << c.operation;
        EXPECT_EQ(dialogs_, (std::vector<std::string>{"error -33"})) << c.operation;
        EXPECT_TRUE(host_.listed.empty());
    }
}

TEST_F(AccountLinks, OfflineDeclineCompletesWith0)
{
    host_.offline = true;
    // Answer 1 declines the offline warning, and the run ends before any session request.
    EXPECT_EQ(run({1}), 0);
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_EQ(dialogs_.size(), 1u);
}

TEST_F(AccountLinks, OfflineStoreChoiceOfOwnedKeyShowsAlreadyLinked)
{
    signInStore("42");
    host_.offline = true;
    host_.owned = {"st_dev_42"};
    // Warning accepted, the store chosen, its confirmation accepted; the key
    // belongs to an account, so the choice comes back and is cancelled.
    EXPECT_EQ(run({0, 14, 0, 0, 99}), 0);
    // Offline, the run asks for the key without listing first. An owned key is reported here,
    // where the online run would move the session to it.
    EXPECT_EQ(host_.calls, (std::vector<int>{74}));
    ASSERT_EQ(dialogs_.size(), 5u);
    EXPECT_EQ(dialogs_[2], "msg_st_cnfm");
    EXPECT_EQ(dialogs_[3], "msg_dtc_already");
}

TEST_F(AccountLinks, CancelledConfirmationReturnsToTheChoice)
{
    signInStore("42");
    host_.offline = true;
    // The store chosen, its confirmation cancelled, then the choice cancelled.
    EXPECT_EQ(run({0, 14, 1, 99}), 0);
    // The key is looked up after the confirmation, so cancelling leaves the session untouched.
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_EQ(dialogs_.size(), 4u);
}

TEST_F(AccountLinks, MakerIdBrowserLoginLinksTheToken)
{
    host_.offline = true;
    MenuApi::scriptAnswers({0, 8, 0});
    std::optional<int> result;
    manager_.requestLinks([&](int r) { result = r; }, 0x100);
    for (int frame = 0; frame < 20; ++frame) {
        manager_.update();
    }
    // An ASSERT, because the fake has no listener to call until a page has been opened.
    ASSERT_EQ(host_.pages, (std::vector<std::string>{"https://127.0.0.1:1/id/login?mode_token=1"}));
    host_.webView(0, "");
    // Event 0 makes the manager run a script that reads the token field. The script yields an
    // empty string when the field is absent, which is why an empty event 5 below must leave the
    // window open.
    ASSERT_EQ(host_.scripts.size(), 1u);
    EXPECT_EQ(host_.scripts[0],
              "function f() {var elem = document.getElementById('token_login');if(elem != null) "
              "{return elem.value;}return '';}f();");
    host_.webView(3, "https://help.example/");
    EXPECT_EQ(host_.externalUrls, (std::vector<std::string>{"https://help.example/"}));
    host_.webView(5, "");
    EXPECT_EQ(host_.webViewCloses, 0);
    host_.webView(5, "TOK");
    // The token's key is unknown: it is linked, its notice answered, and the
    // keys listed again hold it.
    MenuApi::scriptAnswers({0});
    for (int frame = 0; frame < 40 && !result; ++frame) {
        manager_.update();
    }
    EXPECT_EQ(result, 0);
    EXPECT_GE(host_.webViewCloses, 2);
    EXPECT_EQ(host_.listed, (std::vector<std::string>{"tvn_dev_TOK"}));
}

TEST_F(AccountLinks, MakerIdLoginClosedWithoutTokenShowsFailure)
{
    host_.offline = true;
    MenuApi::scriptAnswers({0, 8, 0, 0});
    std::optional<int> result;
    manager_.requestLinks([&](int r) { result = r; }, 0x100);
    for (int frame = 0; frame < 20; ++frame) {
        manager_.update();
    }
    // Event 4 ends the login without a token. The failure is shown in a dialog, yet the completion
    // gets 0 and no session request is made.
    host_.webView(4, "");
    for (int frame = 0; frame < 20 && !result; ++frame) {
        manager_.update();
        for (const std::string& text : host_.newDialogs()) {
            dialogs_.push_back(text);
        }
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dialogs_.back(), "msg_tvn_failed");
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(AccountLinks, BrowserEventsAfterTheManagerIsGoneAreIgnored)
{
    host_.offline = true;
    MenuApi::scriptAnswers({0, 8, 0});
    {
        ExternalAccountManager local(host_);
        local.requestLinks([](int) {}, 0x100);
        for (int frame = 0; frame < 20 && host_.pages.empty(); ++frame) {
            local.update();
        }
    }
    // The host still holds the listener of the destroyed manager. With a live one, event 0 would
    // run a script and the token would close the window, so empty scripts and no closes show that
    // neither event got through.
    ASSERT_EQ(host_.pages.size(), 1u);
    host_.webView(0, "");
    host_.webView(5, "TOK");
    EXPECT_TRUE(host_.scripts.empty());
    EXPECT_EQ(host_.webViewCloses, 0);
}

TEST_F(AccountLinks, SecondRequestReplacesTheCompletion)
{
    host_.listed = {"st_dev_42"};
    int first = 0;
    std::optional<int> second;
    manager_.requestLinks([&](int) { ++first; }, kStoreMask);
    // One update leaves the list request pending, so the second request arrives in the middle of a
    // run.
    manager_.update();
    manager_.requestLinks([&](int r) { second = r; }, kStoreMask);
    // The loop does not stop at the second completion, so a late call of the first would be
    // counted. The lock must return to 0 although two requests were made.
    for (int frame = 0; frame < 10; ++frame) {
        manager_.update();
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(host_.inputLock, 0);
}

} // namespace
} // namespace dravel::fw::frame
