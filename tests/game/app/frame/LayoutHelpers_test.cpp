// The frame base's layout helpers: layouts loaded by name through the game
// main frame's GUI manager, never twice, and unloaded last first.
#include "game/app/frame/FrameBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "game/app/frame/MainFrame.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"

namespace mirel::app::frame {
namespace {

using Names = std::vector<std::string>;

class LayoutFrame : public FrameBase {
public:
    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float) override { return 1; }
    std::int32_t onTerminate() override { return 1; }
};

// An in-memory GUI root "/gui" with a menu file for each name, and the game
// main frame holding a manager over it.
struct Gui {
    explicit Gui(const Names& layouts)
    {
        // Menus are made by the GUI system's node factory.
        tvn::gui::GuiNodeFactory::createInstance();
        for (const std::string& name : layouts) {
            files.access.files["/gui/frame/" + name + ".xml"] =
                "<MenuFile><menu><hLayer><layer>" + name + "_h</layer></hLayer></menu></MenuFile>";
            files.access.files["/gui/layers/" + name + "_h.gut"] = dravel::test::kPlainLayer;
        }
        manager->setRootPath("/gui", "");
        mainFrame.guiManager_ = manager.get();
    }

    // The layout names the manager was asked to load or unload, in order.
    Names requests(const char* verb) const
    {
        const std::string prefix = std::string("[tvngui] ") + verb + " ";
        Names out;
        for (const std::string& text : sink.texts()) {
            if (text.rfind(prefix, 0) == 0) {
                out.push_back(text.substr(prefix.size(), text.find_last_not_of('\n') + 1 - prefix.size()));
            }
        }
        return out;
    }

    dravel::test::ScopedMemoryFiles files;
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    MainFrame mainFrame{1280, 720};
    dravel::test::ScopedLogThreshold debugLog{orlet::OlLogLevel::Debug};
    dravel::test::CapturingSink sink;
};

// The factory is the GUI system's, made once per process.
struct ReleaseNodeFactory : ::testing::Environment {
    void TearDown() override { tvn::gui::GuiNodeFactory::releaseInstance(); }
};
const auto* const kReleaseNodeFactory = ::testing::AddGlobalTestEnvironment(new ReleaseNodeFactory);

Names listed(const FrameBase& frame)
{
    Names out;
    for (const auto& menu : frame.loadedMenus()) {
        out.emplace_back(menu->getName().c_str());
    }
    return out;
}

TEST(LayoutHelpers, NamesGetXmlOnlyWithoutAnyDot)
{
    Gui gui({"story", "title", "a.b"});
    LayoutFrame frame;
    frame.loadMenu("story");
    frame.loadMenu("title.xml");
    frame.loadMenu("a.b");
    EXPECT_EQ(gui.requests("loadMenu"), (Names{"story.xml", "title.xml", "a.b"}));
    EXPECT_EQ(listed(frame), (Names{"story", "title", "a.b"}));
    frame.unloadMenus();
}

TEST(LayoutHelpers, LoadedOnceAndFailuresNotListed)
{
    Gui gui({"story", "a_rather_long_layout_one"});
    LayoutFrame frame;
    frame.loadMenu("story");
    frame.loadMenu("story");
    frame.loadMenu("missing");
    frame.loadMenu("a_rather_long_layout_one");
    // Its id is the same 15 characters as the one before.
    frame.loadMenu("a_rather_long_layout_two");
    EXPECT_EQ(gui.requests("loadMenu"), (Names{"story.xml", "missing.xml", "a_rather_long_layout_one.xml"}));
    EXPECT_EQ(listed(frame), (Names{"story", "a_rather_long_l"}));

    frame.unloadMenus();
    EXPECT_EQ(gui.requests("unloadMenu"), (Names{"a_rather_long_l", "story"})) << "the failed load is not unloaded";
}

TEST(LayoutHelpers, UnloadLastFirst)
{
    Gui gui({"first", "second", "third"});
    LayoutFrame frame;
    for (const char* name : {"first", "second", "third"}) {
        frame.loadMenu(name);
    }
    frame.unloadMenus();
    EXPECT_EQ(gui.requests("unloadMenu"), (Names{"third", "second", "first"}));
    EXPECT_TRUE(frame.loadedMenus().empty());
    for (const char* name : {"first", "second", "third"}) {
        EXPECT_EQ(gui.manager->findMenu(orlet::OlQID(name)), nullptr) << name;
    }

    // Loaded again after the unload.
    frame.loadMenu("first");
    EXPECT_EQ(listed(frame), Names{"first"});
    frame.unloadMenus();

    // One layout unloaded and reloaded (a language change) is listed once
    // and unloaded once at the end.
    for (const char* name : {"first", "second"}) {
        frame.loadMenu(name);
    }
    frame.unloadMenu("first");
    EXPECT_EQ(gui.manager->findMenu(orlet::OlQID("first")), nullptr);
    EXPECT_EQ(listed(frame), Names{"second"});
    frame.loadMenu("first");
    EXPECT_EQ(listed(frame), (Names{"second", "first"}));
    const std::size_t unloadsBefore = gui.requests("unloadMenu").size();
    frame.unloadMenus();
    EXPECT_EQ(gui.requests("unloadMenu").size(), unloadsBefore + 2);
}

TEST(LayoutHelpers, WithoutAManagerNothingLoadsAndTheListEmpties)
{
    Gui gui({"story"});
    LayoutFrame frame;
    gui.mainFrame.guiManager_ = nullptr;
    frame.loadMenu("story");
    EXPECT_TRUE(frame.loadedMenus().empty());
    EXPECT_TRUE(gui.requests("loadMenu").empty());

    gui.mainFrame.guiManager_ = gui.manager.get();
    frame.loadMenu("story");
    gui.mainFrame.guiManager_ = nullptr;
    frame.unloadMenus();
    EXPECT_TRUE(frame.loadedMenus().empty());
    EXPECT_TRUE(gui.requests("unloadMenu").empty());
    EXPECT_NE(gui.manager->findMenu(orlet::OlQID("story")), nullptr) << "only the list was emptied";
}

} // namespace
} // namespace mirel::app::frame
