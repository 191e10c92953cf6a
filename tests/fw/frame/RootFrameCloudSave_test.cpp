// The root frame's cloud-save wiring: its conversation manager and the save
// database's cloud record stepped by the update, the input block they hold,
// the local store client named by the configuration with the store flag,
// and the user data folder of a store release.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../db/SaveDbFixture.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "SystemMessageRows.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/online/CloudStorage.h"
#include "hiscore/HiScore.h"

namespace dravel::fw::frame {
namespace {

class IdleSubFrame final : public FrameBase {
public:
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 0; }
    int onTerminate() override { return 1; }
};

class RootFrameCloudSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto digest = computeBuildMarker(BuildMarkerConstants::kProjects.front(), "dev");
        dir_.write("exe/inf.dat", std::string(reinterpret_cast<const char*>(digest.data()), digest.size()));
    }
    void TearDown() override { util::DravelConfig::unload(); }

    test::RootFramePtr make(std::string_view config = "dravel {\n}\n")
    {
        util::DravelConfig::unload();
        util::DravelConfig::load(config);
        auto frame = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame->setSubFrameFactory(SubFrameKind::Standby, [] { return new IdleSubFrame; });
        return frame;
    }

    test::TempDir dir_;
};

TEST_F(RootFrameCloudSave, UpdateStepsTheConversationAndTheCloudRecord)
{
    db::Database::setServerEnvironment("test");
    db::Database* database = db::Database::create();
    test::setUp(*database, dir_.file("saves"));
    {
        auto frame = make();
        CloudSaveManager* manager = CloudSaveManager::instance();
        ASSERT_EQ(manager, frame->cloudSave_.get());

        // Information only: the database answers that the store flag is
        // clear, through its own step of the record.
        std::vector<std::int32_t> outcomes;
        CloudSaveManager::Request information;
        information.infoOnly = true;
        information.onFinished = [&outcomes](std::int32_t result, db::CloudDataInfo*) { outcomes.push_back(result); };
        ASSERT_TRUE(manager->request(std::move(information)));
        frame->onUpdate(0.1f);
        EXPECT_EQ(frame->inputLockCount_, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (outcomes.empty() && std::chrono::steady_clock::now() < deadline) {
            frame->onUpdate(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0], -13005);
        EXPECT_EQ(frame->inputLockCount_, 0);
        EXPECT_TRUE(database->cloudRequest().isFree());

        // Whoever else lowered the block meanwhile: the release stops at 0.
        test::resetSystemMenus({"msg_clucn_dsk"});
        menu::MenuApi::scriptAnswers({1});
        outcomes.clear();
        CloudSaveManager::Request upload;
        upload.onFinished = [&outcomes](std::int32_t result, db::CloudDataInfo*) { outcomes.push_back(result); };
        ASSERT_TRUE(manager->request(std::move(upload)));
        frame->onUpdate(0.1f);
        ASSERT_EQ(frame->inputLockCount_, 1);
        frame->inputLockCount_ = 0;
        for (int i = 0; i < 5 && outcomes.empty(); ++i) {
            frame->onUpdate(0.1f);
        }
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0], 0) << "declined";
        EXPECT_EQ(frame->inputLockCount_, 0);
        test::resetSystemMenus();
    }
    EXPECT_EQ(CloudSaveManager::instance(), nullptr);
    test::terminate(*database);
    db::Database::destroy();
}

// Starts the achievements module over the factory the frame installed and
// stops it again when the case ends.
struct StartedModule {
    StartedModule()
    {
        while ((result = hiscore::initialize(0, hiscore::InitParams{})) == 0) {
        }
    }
    ~StartedModule()
    {
        while (hiscore::terminate() == 0) {
        }
    }
    int result = 0;
};

TEST_F(RootFrameCloudSave, LocalStoreFromTheConfiguration)
{
    struct Case {
        const char* config;
        bool store;
        const char* kind;
    };
    const Case cases[] = {
        {"dravel {\n local_store_platform: steam\n local_store_app_id: 7\n local_store_player_id: 42\n}\n", true,
         "stm"},
        {"dravel {\n local_store_platform: googleplay\n local_store_app_id: 7\n local_store_player_id: 42\n}\n", true,
         "gdv"},
        // Nobody logged on to the store: it still runs.
        {"dravel {\n local_store_platform: steam\n local_store_app_id: 7\n}\n", true, "stm"},
        // Without an application id the store does not start.
        {"dravel {\n local_store_platform: steam\n local_store_player_id: 42\n}\n", true, "dsk"},
        {"dravel {\n}\n", false, "dsk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        {
            auto frame = make(c.config);
            EXPECT_EQ(frame->storeActive_, c.store);
            EXPECT_EQ(online::isStoreActive(), c.store);
            const StartedModule module;
            EXPECT_EQ(hiscore::getImpl() != nullptr, std::string(c.kind) != "dsk");
            EXPECT_EQ(CloudSaveManager::getStorageKind(), c.kind);
        }
        EXPECT_EQ(hiscore::getImpl(), nullptr) << "deleted at terminate";
        EXPECT_FALSE(online::isStoreActive());
    }
}

TEST_F(RootFrameCloudSave, StoreReleaseUserFolder)
{
    struct Case {
        const char* config;
        const char* folder;
    };
    const Case cases[] = {
        {"dravel {\n local_store_platform: steam\n local_store_app_id: 7\n local_store_player_id: 42\n}\n",
         "/user/steam/42"},
        // Without a store client the folder has no player id.
        {"dravel {\n}\n", "/user/unknown/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        auto frame = make(c.config);
        const StartedModule module;
        frame->steamBuild_ = true;
        EXPECT_EQ(frame->serverClient().face().userDataFolder(), frame->workDir_ + c.folder);
        std::ifstream marker(frame->workDir_ + c.folder + "/.migrated");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(marker), {}), "NOTFOUND");
    }
}

} // namespace
} // namespace dravel::fw::frame
