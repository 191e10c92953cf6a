// The GE test over a host without a world or GUI: the mode word that picks
// the message test, and the message test's paging over the "msg" rows.
#include "fw/frame/getest/SubFrameGeTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/gameengine/InProcessGameEngine.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneObject.h"
#include "fw/frame/SystemFrameHost.h"

namespace dravel::fw::frame::getest {
namespace {

struct BareHost final : SystemFrameHost {
    world::World* world() override { return scene; }
    void applyMediaMode() override { ++mediaModes; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    std::string userDataDirectory() override { return {}; }
    bool saveStorageReliable() const override { return false; }
    std::int32_t loadSystemFlags() override { return 1; }
    void clearWaitsAndMarks() override {}
    int mediaModes = 0;
    world::World* scene = nullptr;
};

class GeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int i = 0; i < 10 && menu::MenuApi::terminate() == 0; ++i) {
        }
        util::DravelConfig::unload();
    }
    // A GE test started under the settings `body` of the "dravel" section.
    void start(const std::string& body)
    {
        util::DravelConfig::unload();
        ASSERT_TRUE(util::DravelConfig::load("dravel {\n" + body + "}\n"));
        ASSERT_EQ(frame_.onInitialize(), 1);
        EXPECT_EQ(host_.mediaModes, 1);
    }
    static void loadRows(const std::string& rows)
    {
        ASSERT_TRUE(menu::SystemStrings::loadText("DAT\nid=qid::label=str::jp=lstr::\n" + rows));
    }
    // The id of the dialog the test has open.
    static std::int32_t openDialog()
    {
        const auto menus = menu::MenuApi::openMenus();
        return menus.empty() ? -1 : menus.back()->id;
    }

    BareHost host_;
    SubFrameGeTest frame_{&host_};
};

TEST_F(GeTest, MenuModeIsExactWord)
{
    struct Case {
        const char* setting;
        int step;
    };
    for (const Case& c : {Case{"ge_test_mode: menu\n", 2}, Case{"ge_test_mode: Menu\n", 3},
                          Case{"ge_test_mode: menus\n", 3}, Case{"", 3}}) {
        BareHost host;
        SubFrameGeTest frame(&host);
        util::DravelConfig::unload();
        ASSERT_TRUE(util::DravelConfig::load(std::string("dravel {\n") + c.setting + "}\n"));
        ASSERT_EQ(frame.onInitialize(), 1);
        EXPECT_EQ(frame.onUpdate(0.016f), 0);
        EXPECT_EQ(frame.onUpdate(0.016f), 0);
        EXPECT_EQ(frame.step(), c.step) << c.setting;
        EXPECT_EQ(frame.onUpdate(0.016f), 0) << "never ends by itself";
        EXPECT_EQ(frame.step(), c.step) << "without a world the first world step waits";
    }
}

TEST_F(GeTest, WorldStepsLoadTheSceneAndKeepItRunning)
{
    gameengine::InProcessGameEngine engine;
    world::World world(&engine);
    host_.scene = &world;
    start("");
    for (int i = 0; i < 500 && frame_.step() != 22; ++i) {
        EXPECT_EQ(frame_.onUpdate(0.016f), 0);
        world.factory().update(0.016f);
        engine.update(0.016f);
    }
    ASSERT_EQ(frame_.step(), 22);
    for (const char* key : {"map", "actor", "vfx", "gecam"}) {
        EXPECT_NE(world.findObject(orlet::OlQID(key)), nullptr) << key;
    }
    EXPECT_TRUE(world.findObject(orlet::OlQID("actor"))->isVisible());
    EXPECT_TRUE(world.findObject(orlet::OlQID("map"))->isVisible());
    EXPECT_EQ(world.currentCameraName(), orlet::OlQID("gecam"));
    const auto& calls = engine.calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("playActorAnimation ", 0) == 0 && call.find(" 0 -1 0 10 1") != std::string::npos;
    })) << "the play settings reach the plug-in as they stand";
    EXPECT_GT(frame_.stepClock(), 0.0f) << "the camera step's entry time";
    frame_.onUpdate(0.016f);
    EXPECT_EQ(frame_.step(), 22) << "the scene stays";
}

TEST_F(GeTest, MessagesPageInTableOrderAndKeepTheEnds)
{
    start("ge_test_mode: menu\nge_test_menu_msgid: msg_b\n");
    loadRows("msg_a::a::A::\ncap_x::x::X::\nmsg_b::b::B::\nmymsg::m::M::\nmsg_c::c::C::\n");
    test::CapturingSink log;
    for (int i = 0; i < 4; ++i) {
        frame_.onUpdate(0.016f);
    }
    EXPECT_EQ(frame_.messageKeys(),
              (std::vector<orlet::OlQID>{orlet::OlQID("msg_a"), orlet::OlQID("msg_b"), orlet::OlQID("msg_c")}));
    EXPECT_EQ(frame_.messageIndex(), 1) << "starts at the configured key";
    EXPECT_TRUE(log.contains("message id msg_b"));

    // Answers: next, next (stays on the last), back, back, back (stays on
    // the first).
    const std::vector<std::pair<int, int>> steps = {{1, 2}, {1, 2}, {0, 1}, {0, 0}, {0, 0}};
    for (const auto& [answer, index] : steps) {
        const std::int32_t id = openDialog();
        ASSERT_GT(id, 0);
        menu::MenuApi::decide(id, answer);
        frame_.onUpdate(0.016f);
        EXPECT_EQ(frame_.messageIndex(), index) << "answer " << answer;
        frame_.onUpdate(0.016f); // the next dialog opens
    }
}

TEST_F(GeTest, TableWithoutMessagesOpensNothing)
{
    start("ge_test_mode: menu\n");
    loadRows("cap_x::x::X::\n");
    for (int i = 0; i < 5; ++i) {
        frame_.onUpdate(0.016f);
    }
    EXPECT_EQ(frame_.messageStep(), 0);
    EXPECT_TRUE(menu::MenuApi::openMenus().empty());
}

} // namespace
} // namespace dravel::fw::frame::getest
