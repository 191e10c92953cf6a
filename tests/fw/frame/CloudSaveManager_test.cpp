// The cloud-save conversation: choice, confirmation, transfer through the
// save database's cloud record, progress and restart notices, reloads, the
// live service's re-login, and the input block it holds. The dialogs are
// answered through the menu stand-in, the transfer's completion is given by
// the test where the database's back-ends are not the point.
#include "fw/frame/CloudSaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../db/SaveDbFixture.h"
#include "CapturingSink.h"
#include "FakeKuvManager.h"
#include "FakeStoreClient.h"
#include "PurchaseTestApplication.h"
#include "TempDir.h"
#include "SystemMessageRows.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/online/CloudStorage.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/game/IApplication.h"
#include "fw/frame/application/SubFrameFLApplication.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dravel::fw::frame {
namespace {

// HTTP 401 as the transport reports it.
constexpr int kErrorUnauthorized = -20401;

using menu::MenuApi;
using menu::MenuObject;

// Counts the input holds. lockCount goes up and down and stops at zero, while blocks only grows,
// so a test can tell one hold kept throughout from a release followed by a new block.
class InputCounter final : public CloudSaveManager::Host {
public:
    void blockInput() override
    {
        ++lockCount;
        ++blocks;
    }
    void releaseInput() override { lockCount = std::max(lockCount - 1, 0); }
    int lockCount = 0;
    int blocks = 0;
};

// Registers itself as the live service for as long as it exists, so its scope in a test decides
// when the service is present. The non-empty kuid makes it count as signed in; a test clears it to
// get a service without a sign-in.
class FakeKuv final : public test::FakeKuvManager {
public:
    FakeKuv()
    {
        user()->kuid = "player";
        online::setKuvManager(this);
    }
    ~FakeKuv() override { online::setKuvManager(nullptr); }
    std::int32_t saveToKuvGame(const char*) override { return 0; }
    std::int32_t downloadFile(const char*) override { return 0; }
    // The callback is kept, not called, so the test decides when the sign-in ends and can check
    // what happens while it is pending.
    void loginWithDialog(kuv::KuvLoginCallback onDone) override { pendingLogin = std::move(onDone); }

    kuv::KuvLoginCallback pendingLogin;
};

// The dialogs the conversation opens, told apart by style and error code.
enum class Dialog { Information, OkCancel, OkError };

bool isDialog(const MenuObject& menu, Dialog dialog)
{
    switch (dialog) {
    case Dialog::Information:
        return menu.kind == 0 && menu.style == 0;
    case Dialog::OkCancel:
        return menu.kind == 0 && menu.style == 1;
    case Dialog::OkError:
        return menu.kind == 0 && menu.style == 3 && menu.errorCode != 0;
    }
    // Reached only with a value outside the enumeration, as the three cases all return.
    return false;
}

// Every dialog message of the conversation for the storage kinds used here.
void addMessages()
{
    std::vector<std::string> keys = {"msg_reboot_sv"};
    for (const char* kind : {"dsk", "kuv", "stm", "gdv", "icl"}) {
        for (const char* letter : {"c", "d", "r", "u"}) {
            for (const char* suffix : {"cn_", "dn_", "dp_", "sd_", "su_"}) {
                // For example "u", "cn_" and "dsk" give msg_clucn_dsk. The full product is 5 * 4 *
                // 5 = 100 keys, 101 with the restart notice, whether or not the conversation uses
                // each combination.
                keys.push_back(std::string("msg_cl") + letter + suffix + kind);
            }
        }
    }
    test::resetSystemMenus(keys);
}

const MenuObject* lastMenu()
{
    const auto menus = MenuApi::openMenus();
    // Null stands for no open menu; back() must not be called on an empty list.
    return menus.empty() ? nullptr : menus.back();
}

class CloudSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        addMessages();
        db::Database::setServerEnvironment("test");
        database_ = db::Database::create();
        test::setUp(*database_, dir_.path().string());
    }
    void TearDown() override
    {
        test::terminate(*database_);
        db::Database::destroy();
        test::resetSystemMenus();
    }

    CloudSaveManager::Request request(bool download)
    {
        CloudSaveManager::Request request;
        request.download = download;
        // Records every report, so a second one would show as a second entry. The information is
        // copied because the pointer may lead to a local of the caller, as in completeRecord, and
        // it may be null. The callback captures the fixture, which therefore has to outlive the
        // conversation.
        request.onFinished = [this](std::int32_t result, db::CloudDataInfo* info) {
            outcomes_.push_back(result);
            if (info != nullptr) {
                info_ = *info;
            }
        };
        return request;
    }
    // Simulated time, independent of the clock: at the default step, 20 frames make the two
    // seconds that the messages stay up.
    void run(int frames, float seconds = 0.1f)
    {
        for (int i = 0; i < frames; ++i) {
            manager_.update(seconds);
        }
    }
    // Steps until `done` holds; false when it did not within ten seconds.
    // The database's exec thread works beside the steps, so they are spread
    // over real time.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first step, so one that already holds costs no
        // update. Tests that count frames afterwards depend on this.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            run(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Steps until the conversation has filled the cloud record.
    db::DatabaseRequest& waitForRecord()
    {
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. After a timeout the
        // caller gets a record that is still free.
        EXPECT_TRUE(runUntil([this] { return !database_->cloudRequest().isFree(); }));
        return database_->cloudRequest();
    }
    // The transfer ends as the database's step would end it.
    void completeRecord(std::int32_t result, db::CloudDataInfo info = {})
    {
        db::DatabaseRequest& record = waitForRecord();
        // The callback is taken out before the record is reset, and runs when the record is free
        // again, so a follow-up transfer can fill it. A test must read what it wants from the
        // record before calling this.
        const db::DatabaseRequest::Completion done = std::move(record.onComplete);
        record.reset();
        ASSERT_TRUE(done);
        done(result, &info);
    }
    // Steps until the conversation has reported.
    void runToEnd()
    {
        // Returns at the first report, so a test with several conversations must clear outcomes_
        // before the next one; otherwise the old entry ends the wait at once. The size check then
        // catches a double report.
        ASSERT_TRUE(runUntil([this] { return !outcomes_.empty(); })) << "the conversation did not end";
        ASSERT_EQ(outcomes_.size(), 1u);
    }
    const MenuObject* waitForDialog(Dialog style)
    {
        // Looks at the most recently opened menu only. The same search serves as the wait's
        // condition and gives the result, which is null after a timeout, so callers check it
        // before use.
        const auto found = [style] {
            const MenuObject* last = lastMenu();
            return last != nullptr && isDialog(*last, style) ? last : nullptr;
        };
        EXPECT_TRUE(runUntil([&found] { return found() != nullptr; }));
        return found();
    }
    // Lists the open dialogs of one style in their order. Comparing with a one-element list
    // therefore also proves that no second dialog of that style is open.
    std::vector<std::string> dialogMessages(Dialog style) const
    {
        std::vector<std::string> messages;
        for (const MenuObject* menu : MenuApi::openMenus()) {
            if (isDialog(*menu, style)) {
                messages.emplace_back(menu->messageKey.c_str());
            }
        }
        return messages;
    }

    test::TempDir dir_;
    db::Database* database_ = nullptr;
    // Collects for the whole test; loops that look for a text's absence or exact sequence clear it
    // between passes.
    test::CapturingSink log_;
    InputCounter input_;
    // Built on input_, which is declared first so that it exists before the manager and is
    // destroyed after it.
    CloudSaveManager manager_{input_};
    std::vector<std::int32_t> outcomes_;
    db::CloudDataInfo info_;
};

TEST_F(CloudSave, ChoiceCancelled)
{
    CloudSaveManager::Request choice = request(false);
    choice.choose = true;
    ASSERT_TRUE(manager_.request(std::move(choice)));
    // The refusal must also leave the running choice alone, which the checks of its menu below
    // confirm.
    EXPECT_FALSE(manager_.request(request(true))) << "a second request while one runs";
    run(2);

    const MenuObject* menu = lastMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->kind, MenuApi::kSelectMenu);
    ASSERT_EQ(menu->labels.size(), 2u);
    EXPECT_STREQ(menu->labels[0].c_str(), "msg_clcsu_dsk");
    EXPECT_STREQ(menu->labels[1].c_str(), "msg_clcsd_dsk");
    EXPECT_EQ(input_.lockCount, 1);

    // On the select menu 0 cancels and the labels count from 1, so labels[0], the upload, is
    // answer 1 and labels[1], the download, is answer 2.
    MenuApi::decide(menu->id, 0);
    runToEnd();
    EXPECT_EQ(outcomes_[0], 0);
    EXPECT_TRUE(log_.contains("canceled"));
    EXPECT_TRUE(MenuApi::openMenus().empty());
    EXPECT_TRUE(database_->cloudRequest().isFree()) << "no transfer after a cancel";
    EXPECT_EQ(input_.lockCount, 0);
    EXPECT_TRUE(manager_.request(request(true))) << "free for the next conversation";
}

TEST_F(CloudSave, ChoiceLeadsToTheChosenTransfer)
{
    struct Case {
        std::int32_t item;
        std::uint8_t kind;
        const char* progress;
    };
    for (const Case& c : {Case{1, db::DatabaseRequest::kKindUpload, "msg_cludp_dsk"},
                          Case{2, db::DatabaseRequest::kKindDownload, "msg_clddp_dsk"}}) {
        SCOPED_TRACE(c.item);
        // Each pass starts with a new set of messages and no recorded outcome, as runToEnd needs.
        addMessages();
        outcomes_.clear();
        CloudSaveManager::Request choice = request(false);
        choice.choose = true;
        ASSERT_TRUE(manager_.request(std::move(choice)));
        // Answers are used up in the order the dialogs open: the chosen item, then 0 to accept the
        // confirmation, then 0 to close the completion dialog.
        MenuApi::scriptAnswers({c.item, 0, 0});
        const db::DatabaseRequest& record = waitForRecord();
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(dialogMessages(Dialog::Information), std::vector<std::string>{c.progress});
        completeRecord(1);
        runToEnd();
        EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultDone);
    }
}

TEST_F(CloudSave, DownloadThenRestart)
{
    CloudSaveManager::Request download = request(true);
    download.restartAfter = true;
    ASSERT_TRUE(manager_.request(std::move(download)));
    // No choice menu here, so the two answers go to the confirmation and the completion dialog.
    MenuApi::scriptAnswers({0, 0});
    const db::DatabaseRequest& record = waitForRecord();
    EXPECT_EQ(record.kind, db::DatabaseRequest::kKindDownload);
    EXPECT_EQ(record.forceDownload, 1);
    completeRecord(1);

    // The restart notice stays up for two seconds before the report.
    const std::vector<std::string> notice{"msg_reboot_sv"};
    // The progress message has the same style, so the wait is for the exact text and ends only
    // when the notice is the one information dialog left.
    ASSERT_TRUE(runUntil([&] { return dialogMessages(Dialog::Information) == notice; }));
    // 19 steps of 0.1 s make 1.9 s, just short of the two seconds.
    run(19);
    EXPECT_EQ(dialogMessages(Dialog::Information), notice);
    EXPECT_TRUE(outcomes_.empty());
    runToEnd();
    EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultRestart);
    EXPECT_TRUE(log_.contains("reload system savedata"));
    EXPECT_EQ(input_.lockCount, 0);

    // The running application sub-frame takes the restart once: its update
    // ends after the game's, and the boot starts the game again.
    struct Game final : game::IApplication {
        void onStart() override {}
        void pollLeave() override {}
        int onInitialize() override { return 1; }
        int onTerminate() override { return 1; }
        int onUpdate(float) override
        {
            ++updates;
            return 0;
        }
        void onDraw() override {}
        void onDrawBack() override {}
        int onResolutionChanging(int, int) override { return 1; }
        int onResolutionChanged(int, int) override { return 1; }
        int updates = 0;
    } game;
    game::IApplication* const previous = game::applicationInstance;
    game::applicationInstance = &game;
    // The application sub-frame gets at the manager through this instance, not through a
    // parameter, so it has to be set before the updates.
    CloudSaveManager::setInstance(&manager_);
    application::SubFrameFLApplication application;
    EXPECT_EQ(application.onUpdate(0.1f), 1);
    EXPECT_EQ(application.onUpdate(0.1f), 0);
    CloudSaveManager::setInstance(nullptr);
    game::applicationInstance = previous;
    // Two updates of the game for two of the application: the restart does not skip the game's
    // last one.
    EXPECT_EQ(game.updates, 2);
    EXPECT_FALSE(manager_.takeRestartPending());
}

TEST_F(CloudSave, Kuv401Relogin)
{
    // Its presence with a filled kuid both makes kuv the storage kind and lets a 401 lead to a new
    // sign-in instead of an error.
    FakeKuv kuv;
    ASSERT_TRUE(manager_.request(request(false)));
    // Three answers, as the confirmation comes twice: before the refused transfer, after the new
    // sign-in, and then the completion dialog.
    MenuApi::scriptAnswers({0, 0, 0});
    completeRecord(kErrorUnauthorized);
    ASSERT_TRUE(runUntil([&kuv] { return bool(kuv.pendingLogin); })) << "no new sign-in was asked for";
    EXPECT_TRUE(MenuApi::openMenus().empty()) << "no error dialog, the progress message closed";
    run(3);
    EXPECT_TRUE(outcomes_.empty()) << "waits for the sign-in";

    kuv.pendingLogin(kuv::KUV_EVENT_SUCCESS);
    run(1);
    EXPECT_EQ(dialogMessages(Dialog::OkCancel), std::vector<std::string>{"msg_clucn_kuv"}) << "asks again";
    // This completes a second record, filled after the renewed confirmation; the first was freed
    // when the 401 was delivered.
    completeRecord(1);
    runToEnd();
    EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultDone);
    // One block for both attempts: the input stays held through the sign-in and is not released
    // and taken again.
    EXPECT_EQ(input_.blocks, 1);
    EXPECT_EQ(input_.lockCount, 0);
}

TEST_F(CloudSave, FailedTransferShowsTheErrorDialog)
{
    struct Case {
        const char* what;
        bool kuvSignedIn;
        std::int32_t result;
    };
    // Each case lacks one of the two conditions for a new sign-in: the first has the 401 but no
    // signed-in user, the second has the user but another error.
    for (const Case& c :
         {Case{"401 without a held sign-in", false, kErrorUnauthorized}, Case{"a download failure", true, -13003}}) {
        SCOPED_TRACE(c.what);
        addMessages();
        outcomes_.clear();
        FakeKuv kuv;
        if (!c.kuvSignedIn) kuv.user()->kuid.clear();
        ASSERT_TRUE(manager_.request(request(true)));
        // Only the confirmation is scripted, so the error dialog stays open for the checks and is
        // answered by hand below.
        MenuApi::scriptAnswers({0});
        completeRecord(c.result);
        const MenuObject* error = waitForDialog(Dialog::OkError);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->errorCode, c.result);
        EXPECT_EQ(error->errorNumber, c.result);
        EXPECT_FALSE(kuv.pendingLogin);
        run(3);
        EXPECT_TRUE(outcomes_.empty()) << "waits for the player";
        MenuApi::decide(error->id, 0);
        runToEnd();
        // The transfer's own code is reported unchanged, and only after the player has closed the
        // dialog.
        EXPECT_EQ(outcomes_[0], c.result);
        EXPECT_EQ(input_.lockCount, 0);
    }
}

TEST_F(CloudSave, ProgressMessageStaysTwoSeconds)
{
    CloudSaveManager::Request upload = request(false);
    // Drops the confirmation and the completion dialog, but not the progress message, so no
    // answers need scripting.
    upload.showDialogs = false;
    ASSERT_TRUE(manager_.request(std::move(upload)));
    completeRecord(1);
    const std::vector<std::string> progress{"msg_cludp_dsk"};
    EXPECT_EQ(dialogMessages(Dialog::Information), progress);
    // The transfer is already over, so what keeps the message up for these 1.9 s is its minimum
    // time and not the work.
    run(19);
    EXPECT_EQ(dialogMessages(Dialog::Information), progress) << "closed before two seconds";
    runToEnd();
    EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultDone);
    EXPECT_TRUE(MenuApi::openMenus().empty());
    EXPECT_FALSE(log_.contains("reload")) << "a plain upload reloads nothing";
}

TEST_F(CloudSave, TransferSuccessOfZeroCountsAsDone)
{
    CloudSaveManager::Request upload = request(false);
    upload.showDialogs = false;
    ASSERT_TRUE(manager_.request(std::move(upload)));
    completeRecord(0);
    runToEnd();
    // The two zeros differ: from the transfer 0 is a success, while as the conversation's outcome
    // it means cancelled or declined. Passing it through would report a finished upload as a
    // cancel.
    EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultDone);
}

TEST_F(CloudSave, ReloadsAfterReplacedSaveData)
{
    // Puts data into context 4, so that the cases with a loaded game have something to load and
    // the expected text can name that number.
    ASSERT_EQ(test::saveContext(*database_, 1, 4), db::kResultDone);
    struct Case {
        const char* what;
        bool download;
        bool reset;
        bool gameLoaded;
        bool thumbnails;
        std::vector<std::string> reloads;
    };
    const std::string system = "reload system savedata";
    const std::string game = "reload game savedata contextnum = 4";
    const std::string thumbnails = "reload thumbnails";
    // No game context can be unloaded: the cases without one come first.
    const Case cases[] = {
        {"download, nothing loaded", true, false, false, false, {system}},
        {"upload with reset", false, true, false, true, {system, thumbnails}},
        {"download, game 4 and thumbnails", true, false, true, true, {system, game, thumbnails}},
        {"plain upload", false, false, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes_.clear();
        if (c.gameLoaded) {
            ASSERT_EQ(test::loadContext(*database_, 1, 4), db::kResultDone);
        }
        // Brings the thumbnail list into the state the case asks for, in either direction, since
        // the previous pass may have left it loaded. The check after it proves the starting point
        // before the transfer begins.
        std::int32_t result = 0;
        ASSERT_GE(test::finishRequest(*database_,
                                      c.thumbnails ? database_->loadSaveDataThumbnailListRequest(&result)
                                                   : database_->unloadSaveDataThumbnailListRequest(&result),
                                      result),
                  0);
        ASSERT_EQ(database_->getSaveDataThumbnailPairList().empty(), !c.thumbnails);
        // Drops what the preparation logged, so that only the conversation's reloads are collected
        // below.
        log_.clear();

        CloudSaveManager::Request transfer = request(c.download);
        transfer.showDialogs = false;
        transfer.resetBeforeUpload = c.reset;
        ASSERT_TRUE(manager_.request(std::move(transfer)));
        EXPECT_EQ(waitForRecord().resetBeforeUpload, c.reset ? 1 : 0);
        completeRecord(1);
        runToEnd();
        EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultDone);
        // Kept in log order, so the comparison fixes the sequence too: system data, then the game,
        // then the thumbnails. An upload reloads only when it resets first, and what was not
        // loaded before is not reloaded.
        std::vector<std::string> reloads;
        for (const std::string& text : log_.texts()) {
            if (text.starts_with("reload ")) {
                reloads.push_back(text);
            }
        }
        EXPECT_EQ(reloads, c.reloads);
    }
}

TEST_F(CloudSave, MissingMessageEndsTheConversation)
{
    struct Case {
        const char* what;
        bool choose;
        const char* onlyMissing;
    };
    for (const Case& c : {Case{"choice without its upload item", true, "msg_clcsu_dsk"},
                          Case{"upload without its confirmation", false, "msg_clucn_dsk"}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> keys;
        for (const char* key : {"msg_clcsu_dsk", "msg_clcsd_dsk", "msg_clucn_dsk"}) {
            // Compared as string_view to match the text; two plain char pointers would compare
            // addresses.
            if (std::string_view(key) != c.onlyMissing) {
                keys.emplace_back(key);
            }
        }
        test::resetSystemMenus(keys);
        outcomes_.clear();
        log_.clear();
        CloudSaveManager::Request transfer = request(false);
        transfer.choose = c.choose;
        ASSERT_TRUE(manager_.request(std::move(transfer)));
        runToEnd();
        // The same 0 as for a cancel, so the log line is what tells the two apart. In the first
        // case one missing item is enough to end the choice, although the download's label is
        // there.
        EXPECT_EQ(outcomes_[0], 0);
        EXPECT_TRUE(log_.contains("nothing to do save with cloud save"));
        EXPECT_TRUE(MenuApi::openMenus().empty());
        EXPECT_EQ(input_.lockCount, 0);
    }
}

TEST_F(CloudSave, BusyRecord)
{
    struct Case {
        const char* what;
        bool infoOnly;
        std::int32_t outcome;
    };
    for (const Case& c : {Case{"information", true, CloudSaveManager::kResultNoInfo},
                          Case{"upload", false, CloudSaveManager::kResultRecordBusy}}) {
        SCOPED_TRACE(c.what);
        outcomes_.clear();
        // A set kind is enough to make the record count as taken, as if another request were using
        // it.
        database_->cloudRequest().kind = db::DatabaseRequest::kKindDownload;
        CloudSaveManager::Request transfer = request(false);
        transfer.infoOnly = c.infoOnly;
        transfer.showDialogs = false;
        ASSERT_TRUE(manager_.request(std::move(transfer)));
        // The information request reports a busy record without a dialog, so only the upload has
        // an error to close before it can end.
        if (!c.infoOnly) {
            const MenuObject* error = waitForDialog(Dialog::OkError);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->errorCode, c.outcome);
            MenuApi::decide(error->id, 0);
        }
        runToEnd();
        EXPECT_EQ(outcomes_[0], c.outcome);
        EXPECT_EQ(database_->cloudRequest().kind, db::DatabaseRequest::kKindDownload) << "the record is not ours";
        // The conversation left the foreign record alone, so the test frees it for the next pass.
        database_->cloudRequest().reset();
    }
}

TEST_F(CloudSave, InformationOnlyCopiesTheRecord)
{
    CloudSaveManager::Request information = request(false);
    information.infoOnly = true;
    ASSERT_TRUE(manager_.request(std::move(information)));
    const db::DatabaseRequest& record = waitForRecord();
    EXPECT_EQ(record.infoOnly, 1);
    EXPECT_TRUE(MenuApi::openMenus().empty()) << "no dialogs";
    // Four different values, of which the first and the last are checked after the copy, so
    // swapped fields would show.
    completeRecord(0, db::CloudDataInfo{11, 22, 33, 44});
    runToEnd();
    EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultDone);
    EXPECT_EQ(info_.localStamp, 11);
    EXPECT_EQ(info_.cloudSize, 44);
}

TEST_F(CloudSave, SkipDialogs)
{
    // A confirmation counts as declined: nothing travels.
    manager_.setSkipDialogs(true);
    ASSERT_TRUE(manager_.request(request(true)));
    runToEnd();
    EXPECT_EQ(outcomes_[0], 0);
    EXPECT_TRUE(database_->cloudRequest().isFree());

    // Set after the confirmation: the completion dialog is not waited for.
    manager_.setSkipDialogs(false);
    outcomes_.clear();
    ASSERT_TRUE(manager_.request(request(true)));
    // Answers the confirmation only. The completion dialog gets no answer, so the conversation can
    // end only because the skip is switched on after the transfer.
    MenuApi::scriptAnswers({0});
    completeRecord(1);
    manager_.setSkipDialogs(true);
    runToEnd();
    EXPECT_EQ(outcomes_[0], CloudSaveManager::kResultDone);
    EXPECT_TRUE(MenuApi::openMenus().empty());
}

TEST_F(CloudSave, StorageKindNamesTheMessages)
{
    struct Case {
        const char* platform; // null: no store client
        bool storeFlag;
        bool kuv;
        const char* kind;
    };
    // The rows fix the precedence: a live service wins even over an active store, so steam with
    // the flag and kuv gives kuv. Steam counts only with the flag set, googleplay and gamecenter
    // count without it, and an unknown platform falls back to dsk.
    const Case cases[] = {
        {nullptr, false, false, "dsk"},      {nullptr, false, true, "kuv"},       {"steam", true, true, "kuv"},
        {"googleplay", false, false, "gdv"}, {"gamecenter", false, false, "icl"}, {"steam", true, false, "stm"},
        {"steam", false, false, "dsk"},      {"other", true, false, "dsk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform != nullptr ? c.platform : "none") + (c.storeFlag ? " flag" : "") +
                     (c.kuv ? " kuv" : ""));
        std::optional<test::FakeStoreClient> store;
        if (c.platform != nullptr) {
            store.emplace("42", c.platform);
        }
        std::optional<FakeKuv> kuv;
        if (c.kuv) {
            kuv.emplace();
        }
        online::setStoreActive(c.storeFlag);
        EXPECT_EQ(CloudSaveManager::getStorageKind(), c.kind);

        outcomes_.clear();
        ASSERT_TRUE(manager_.request(request(false)));
        const MenuObject* confirmation = waitForDialog(Dialog::OkCancel);
        ASSERT_NE(confirmation, nullptr);
        EXPECT_EQ(std::string(confirmation->messageKey.c_str()), std::string("msg_clucn_") + c.kind);
        // On a confirmation 1 declines and 0 accepts, unlike the select menu, where 0 is the
        // cancel. Declining ends the pass without a transfer to complete.
        MenuApi::decide(confirmation->id, 1);
        runToEnd();
        EXPECT_EQ(outcomes_[0], 0) << "declined";
        online::setStoreActive(false);
    }
}

TEST_F(CloudSave, StalledCommandOfTheTransferIsAbandoned)
{
    constexpr int kCommand = 42;
    // A server name that never resolves: each exchange ends at once with -4.
    test::PurchaseTestApplication application;
    test::TempDir folder;
    application.dataFolder = folder.file("data");
    application.server = "";
    purchase::startLibrary(&application, [](const char*) { return 0; });
    // Stops the library also when an ASSERT leaves the test early. Being declared after
    // application and folder, it is destroyed before them, so the library does not outlive what it
    // was started with.
    struct Stop {
        ~Stop() { purchase::stopLibrary(); }
    } stop;
    purchase::Client& client = purchase::Client::instance();
    client.openSession();
    // With -1 no command belongs to the transfer, and the stalled one must be left alone; with 42
    // it is the transfer's own and must be given up.
    for (const int transferCommand : {-1, kCommand}) {
        SCOPED_TRACE(transferCommand);
        // Started, finished by the worker, and never polled again.
        ASSERT_EQ(client.runTask(
                      kCommand, [] {}, [] {}),
                  0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // All three must hold: a result is there, nothing is queued and the worker is idle. Only
        // then is the command finished and merely waiting to be polled.
        while ((client.taskResult() == 0 || client.queuedCount() != 0 || client.isWorkerBusy()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(client.taskResult(), purchase::Client::kErrorHostUnknown);
        // Still the current operation although its work has ended, which is the stalled state the
        // conversation meets.
        ASSERT_EQ(client.currentOperation(), kCommand);

        outcomes_.clear();
        log_.clear();
        manager_.setTransferCommand(transferCommand);
        CloudSaveManager::Request upload = request(false);
        upload.showDialogs = false;
        ASSERT_TRUE(manager_.request(std::move(upload)));
        completeRecord(1);
        runToEnd();
        const bool ours = transferCommand == kCommand;
        // -1 means that no operation is current; the log line is expected in exactly the same
        // case.
        EXPECT_EQ(client.currentOperation(), ours ? -1 : kCommand);
        EXPECT_EQ(log_.contains("purchase task aborted ret=-1 com=42 lasterror=-4"), ours);
        // Gives up the command that the first pass left in place, so that the second can start its
        // own.
        client.abandonOperation(kCommand);
    }
}

} // namespace
} // namespace dravel::fw::frame
