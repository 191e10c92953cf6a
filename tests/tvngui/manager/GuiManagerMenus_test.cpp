// The manager's menu and layer loading, unloading, the on-screen log and the
// full clear.
// GLEW goes ahead of any other GL header.
#include "../ScopedGlContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "GuiManagerTestSeam.h"
#include "ManagerTestSupport.h"
#include "../../../tvngui/src/font/GuiFontManager.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../../../tvngui/src/text/FontRequest.h"
#include "../../../tvngui/src/text/TextImageLayout.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::kPlainLayer;
using dravel::test::makeInitializedManager;
using dravel::test::ManagerPtr;
using dravel::test::RecordingGuiBehavior;
using dravel::test::RecordingMonitorLog;
using dravel::test::ScopedLogThreshold;
using dravel::test::ScopedMemoryFiles;
using orlet::OlQID;
using tvn::gui::GuiManager;
using tvn::gui::GuiManagerTestSeam;
using tvn::gui::GuiMenu;
using tvn::gui::GuiWidget;
using Array = GuiManagerTestSeam::Array;
using Names = std::vector<std::string>;

// Builds the text of a menu file with up to two sections, hLayer ahead of vLayer. A null name
// leaves its section out, so passing "keep_h" and null describes a menu with a single layer.
std::string menuFile(const char* hLayer, const char* vLayer)
{
    std::string menu = "<MenuFile><menu>";
    if (hLayer != nullptr) {
        menu += std::string("<hLayer><layer>") + hLayer + "</layer></hLayer>";
    }
    if (vLayer != nullptr) {
        menu += std::string("<vLayer><layer>") + vLayer + "</layer></vLayer>";
    }
    return menu + "</menu></MenuFile>";
}

// A manager over an in-memory root "/gui" holding the menu "m" (layers
// "m_h" and "m_v"), with a recording behaviour and monitor.
struct Root {
    // Declared ahead of the manager, so the in-memory files are in place before it is made and go
    // away after it.
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam{*manager};
    RecordingGuiBehavior behavior;
    // Shared with the manager, while the test keeps its own reference to read the recorded events.
    std::shared_ptr<RecordingMonitorLog> monitor = std::make_shared<RecordingMonitorLog>();

    Root()
    {
        files.access.files["/gui/frame/m.xml"] = menuFile("m_h", "m_v");
        files.access.files["/gui/layers/m_h.gut"] = kPlainLayer;
        files.access.files["/gui/layers/m_v.gut"] = kPlainLayer;
        manager->setRootPath("/gui", "");
        behavior.recordFrames = false;
        manager->setBehavior(&behavior);
        manager->addMonitor(monitor);
        // Drops anything recorded during the setup, so tests can compare the whole list and not
        // search in it.
        monitor->ownEvents.clear();
    }
    // Keeps the order of the manager's layer list, so comparing the names also checks the order in
    // which layers were loaded.
    Names layerNames() const
    {
        Names out;
        for (GuiWidget* layer : seam.layers()) {
            out.emplace_back(layer->getName().c_str());
        }
        return out;
    }
};

// The three loads differ in their log line, residency, what they pass to
// the layers and whether the monitors hear of the menu.
TEST(GuiManager, LoadOperationsTellBehaviourAndMonitors)
{
    struct Case {
        const char* log;
        // A pointer to member lets one loop body run all three loads and hold them to the same
        // checks.
        GuiMenu* (GuiManager::*load)(const std::string&);
        bool resident;
        bool monitorsTold;
    };
    const Case cases[] = {
        {"[tvngui] loadMenu m", &GuiManager::loadMenu, false, true},
        {"[tvngui] loadMenuOnly m", &GuiManager::loadMenuOnly, false, false},
        {"[tvngui] loadResidentMenu m", &GuiManager::loadResidentMenu, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // A new manager for each case: a menu or layer left by the case before would change the
        // lists compared below.
        Root root;
        // The threshold and the sink must both be in place before the load, as the line is written
        // during it.
        ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
        CapturingSink log;

        GuiMenu* menu = (root.manager.get()->*c.load)("m");

        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_TRUE(menu->isLoaded());
        EXPECT_EQ(menu->isResident(), c.resident);
        EXPECT_EQ(root.seam.menus(), std::vector<GuiMenu*>{menu});
        // The hLayer section is loaded ahead of the vLayer one, following the order in the menu
        // file.
        EXPECT_EQ(root.layerNames(), (Names{"m_h", "m_v"}));
        EXPECT_EQ(root.behavior.ownEvents, (Names{"onPreparedMenu m", "onLoadedMenu m"}));
        EXPECT_EQ(root.monitor->ownEvents, c.monitorsTold ? Names{"onMenuLoaded m"} : Names{});
    }
}

TEST(GuiManager, MissingMenuFileLoadsNothing)
{
    Root root;
    // The failure has to come before any announcement: neither onPreparedMenu nor a monitor event
    // may be recorded for a menu whose file is absent.
    EXPECT_EQ(root.manager->loadMenu("absent"), nullptr);
    EXPECT_TRUE(root.seam.menus().empty());
    EXPECT_TRUE(root.behavior.ownEvents.empty());
    EXPECT_TRUE(root.monitor->ownEvents.empty());
}

// A layer file is read once; its extension is cut only when it is one of
// the layout extensions, and only the last one.
TEST(GuiManager, LoadLayerFileCachesByCutName)
{
    Root root;
    // The third file carries two extensions, so a request for "photo.png" can succeed only if
    // ".png" is kept and the layout extension is added to it.
    for (const char* file : {"title.gut", "a.b.gut", "photo.png.gut"}) {
        root.files.access.files[std::string("/gui/layers/") + file] = kPlainLayer;
    }
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink log;

    // Only title.gut exists, so asking for the gutb form shows that the extension in the request
    // does not decide which file is read.
    GuiWidget* title = root.manager->loadLayerFile("title.gutb", "", false);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(log.contains("[tvngui] <load layer(title.gutb)>"));
    // Taken after the first load. "title" and "title.xml" both come down to "title", so they must
    // return the same widget without opening a file.
    const int opens = root.files.access.opens;
    EXPECT_EQ(root.manager->loadLayerFile("title", "", false), title);
    EXPECT_EQ(root.manager->loadLayerFile("title.xml", "", false), title);
    EXPECT_EQ(root.files.access.opens, opens) << "found in the layer list";

    // Only the last extension goes: "a.b.gutb" becomes "a.b" and not "a".
    GuiWidget* twoDots = root.manager->loadLayerFile("a.b.gutb", "", false);
    ASSERT_NE(twoDots, nullptr);
    EXPECT_STREQ(twoDots->getName().c_str(), "a.b");
    GuiWidget* other = root.manager->loadLayerFile("photo.png", "", false);
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->getName().c_str(), "photo.png");

    EXPECT_EQ(root.manager->loadLayerFile("absent", "", false), nullptr);
    // The failed load of "absent" leaves no entry behind, and the repeated requests for "title"
    // added no second one.
    EXPECT_EQ(root.layerNames(), (Names{"title", "a.b", "photo.png"}));
}

// A layer path is taken relative to the layer folder: the root path's
// length is dropped when the path contains it, then what follows the last
// "layers/" (or "layers\") is kept; the folder is what precedes the last "/".
TEST(GuiManager, LoadLayerPathRules)
{
    struct Case {
        const char* path;
        const char* file; // the layer file read
    };
    // The last row traced: the root "/gui" has 4 characters, which leaves
    // "/layers/old/layers/title.gutb"; after the last "layers/" comes "title.gutb", read as
    // title.gut. In the first row "dialog/confirm.gut" remains, so the folder "dialog" is kept.
    // The Windows path does not contain the root and is cut by its "layers\" alone.
    const Case cases[] = {
        {"/gui/layers/dialog/confirm.gut", "/gui/layers/dialog/confirm.gut"},
        {"layers/title.gut", "/gui/layers/title.gut"},
        {"D:\\work\\layers\\title.gut", "/gui/layers/title.gut"},
        {"title", "/gui/layers/title.gut"},
        {"/gui/layers/old/layers/title.gutb", "/gui/layers/title.gut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Root root;
        root.files.access.files["/gui/layers/title.gut"] = kPlainLayer;
        root.files.access.files["/gui/layers/dialog/confirm.gut"] = kPlainLayer;
        // The same call is made with the switch off and then on, so the path cannot be the reason
        // for this null.
        EXPECT_EQ(root.manager->loadLayer(OlQID("wrap"), c.path), nullptr) << "layer loading is off";
        EXPECT_TRUE(root.seam.layers().empty());

        // The seam returns a reference, so this assignment changes the manager's own flag.
        root.seam.layerLoading() = true;
        GuiMenu* menu = root.manager->loadLayer(OlQID("wrap"), c.path);

        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(root.seam.layers().size(), 1u);
        const std::string file = c.file;
        // The layer is named without folder or extension. In "/gui/layers/dialog/confirm.gut" the
        // last slash is at 18 and the last dot at 26, so 26 - 18 - 1 = 7 characters from 19 on
        // give "confirm".
        const std::string expected = file.substr(file.rfind('/') + 1, file.rfind('.') - file.rfind('/') - 1);
        EXPECT_EQ(root.layerNames(), Names{expected});
        EXPECT_EQ(menu->getCurrentWidget(), root.seam.layers()[0]) << "the landscape section shows it";
        EXPECT_EQ(menu->getSectionCount(), 1);
        EXPECT_TRUE(menu->isLoaded());
        // The events carry the id passed in, "wrap", and not the name of the layer that was read.
        EXPECT_EQ(root.behavior.ownEvents, (Names{"onPreparedMenu wrap", "onLoadedMenu wrap"}));
        EXPECT_TRUE(root.monitor->ownEvents.empty());
    }
}

// Everything of the menu goes: its array entries, resident names, section
// layers, transition requests and cached documents; the monitors hear of it
// before the behaviour.
TEST(GuiManager, UnloadMenuForgetsEverythingOfIt)
{
    Root root;
    root.files.access.files["/gui/frame/keep.xml"] = menuFile("keep_h", nullptr);
    root.files.access.files["/gui/layers/keep_h.gut"] = kPlainLayer;
    // Behaviour and monitor now write into one list, which makes the order between them visible.
    root.behavior.events = &root.monitor->ownEvents;
    GuiMenu* menu = root.manager->loadResidentMenu("m");
    GuiMenu* keep = root.manager->loadResidentMenu("keep");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(keep, nullptr);
    // Both menus are resident, so this call leaves them loaded.
    root.manager->unloadNonResident(); // fills the resident names
    // Every array gets both menus, so the checks below catch a removal that misses an array as
    // well as one that empties it.
    for (Array array : {Array::Active, Array::ActiveQueue, Array::DeactiveQueue, Array::Keep}) {
        root.seam.push(array, keep);
        root.seam.push(array, menu);
    }
    // Queues a request under the menu's name; without it the queue count of 0 after the unload
    // would prove nothing.
    ASSERT_TRUE(root.manager->getTransitionManager()->pushOpen(menu->getName(), 1, 1.0f));
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink log;
    root.monitor->ownEvents.clear();
    // Read before the unload, as the base for checking that the later load goes back to the files.
    const int opens = root.files.access.opens;

    root.manager->unloadMenu(menu->getName());

    EXPECT_TRUE(log.contains("[tvngui] unloadMenu m"));
    EXPECT_EQ(root.monitor->ownEvents, (Names{"onMenuUnloaded m", "onUnloadedMenu m"}));
    EXPECT_EQ(root.seam.menus(), std::vector<GuiMenu*>{keep});
    for (Array array : {Array::Active, Array::ActiveQueue, Array::DeactiveQueue, Array::Keep}) {
        EXPECT_EQ(root.seam.entries(array), std::vector<GuiMenu*>{keep});
    }
    EXPECT_EQ(root.seam.residentMenuNames(), std::vector<OlQID>{OlQID("keep")});
    EXPECT_EQ(root.seam.residentLayerNames(), std::vector<OlQID>{OlQID("keep_h")});
    // Both layers of "m" are gone, while the layer of the other menu stays.
    EXPECT_EQ(root.layerNames(), Names{"keep_h"});
    EXPECT_EQ(root.manager->getTransitionManager()->getQueueCount(), 0u);

    // Read again from the files, not from the loader's cache.
    ASSERT_NE(root.manager->loadMenu("m"), nullptr);
    // More than two further opens means at least three: the menu file and its two layers. A single
    // document served from the cache could leave the count too low.
    EXPECT_GT(root.files.access.opens, opens + 2);

    // A name that is not loaded changes and tells nothing.
    root.monitor->ownEvents.clear();
    log.clear();
    root.manager->unloadMenu(OlQID("absent"));
    EXPECT_TRUE(root.monitor->ownEvents.empty());
    EXPECT_FALSE(log.contains("unloadMenu"));
    // The two are "keep" and the "m" loaded again above.
    EXPECT_EQ(root.seam.menus().size(), 2u);
}

// The log font's bytes; a font loaded from memory must outlive its faces.
const std::vector<char>& logFontBytes()
{
    // A function-local static is read once, on first use, and lives until the program ends. If the
    // file cannot be opened the vector is simply empty; nothing is reported here.
    static const std::vector<char> bytes = [] {
        std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// Log lines are rendered at once (GL textures made by the GUI system's task
// queue on this thread) while logging is on; switching it off or clearing
// empties the column.
TEST(GuiManager, LogGoesToTheScreenLogWhileEnabled)
{
    // The order of these locals matters, since they are destroyed in reverse: the manager in Root
    // goes first, then the GUI system, and the GL context last, so textures can still be released.
    const tvn::gui::test::ScopedGlContext gl;
    // Its task queue makes the lines' textures; gone after the manager.
    struct GuiSystemScope {
        GuiSystemScope() { tvn::gui::GuiSystem::getInstance(1); }
        ~GuiSystemScope() { tvn::gui::GuiSystem::destroyInstance(); }
    } guiSystem;
    Root root;
    const std::array<float, 4> white{1.0f, 1.0f, 1.0f, 1.0f};
    const std::array<float, 4> red{1.0f, 0.0f, 0.0f, 0.5f};
    tvn::gui::GuiScreenLog& log = root.seam.screenLog();
    tvn::gui::GuiFontCreator& creator = *root.seam.fonts()->getCreator();
    root.seam.fonts()->initialize();
    const std::vector<char>& font = logFontBytes();
    ASSERT_TRUE(root.manager->loadFontFromMemory(OlQID("Common"), font.data(), font.size(), "DejaVuSans.ttf"));
    root.manager->log(white, "off %d", 1);
    EXPECT_TRUE(log.getLines().empty()) << "nothing rendered while off";

    root.manager->setLogEnabled(true);
    // The percent sign sits in an argument, so it must appear as it is; formatting the result a
    // second time would damage it. The expected text is "Lj % 2".
    root.manager->log(red, "%s %d", "Lj %", 2);
    // Longer than the line buffer, of which 1023 characters are expected to survive. It goes in as
    // an argument too, so the cut applies to the formatted result.
    root.manager->log(white, "%s", std::string(2000, 'x').c_str());
    ASSERT_EQ(log.getLines().size(), 2u);
    // Each line is the creator's own rendering of the formatted text at 24
    // pixels, the long one cut to the line buffer.
    const auto measured = [&](const std::string& text) {
        // Measures with the same font and size as the log, so the expected widths follow the
        // installed font and need no fixed numbers.
        const tvn::gui::FontRequest request =
            creator.makeRequest(OlQID("Common"), OlQID(), text, 24, 0, 0, 0, 0, 0, false, false, false,
                                tvn::gui::textflag::kSynchronous | tvn::gui::textflag::kMeasureOnly, 0, 0);
        return creator.renderRequest(request).imageWidth;
    };
    EXPECT_EQ(log.getLines()[0].sprite->getWidth(), static_cast<float>(measured("Lj % 2")));
    EXPECT_EQ(log.getLines()[1].sprite->getWidth(), static_cast<float>(measured(std::string(1023, 'x'))));
    // Guards the check above: if 1023 and 1024 characters had the same width, matching the width
    // would not show where the text was cut.
    EXPECT_NE(measured(std::string(1023, 'x')), measured(std::string(1024, 'x')));
    EXPECT_EQ(log.getLines()[0].color, red);
    EXPECT_EQ(log.getLines()[1].color, white);
    EXPECT_EQ(log.getLines()[0].sprite->getLineCount(), 1u);

    root.manager->setLogEnabled(false);
    EXPECT_TRUE(log.getLines().empty());
    // The log has to be on again here, or the empty column after clearLog would merely repeat the
    // check for switching off.
    root.manager->setLogEnabled(true);
    root.manager->log(white, "again");
    ASSERT_EQ(log.getLines().size(), 1u) << "a new column after switching on again";
    root.manager->clearLog();
    EXPECT_TRUE(log.getLines().empty());
    root.manager->unloadFont(OlQID("Common"));
}

TEST(GuiManager, ClearAllKeepsEverythingButFontsInFixedSetupMode)
{
    Root root;
    ASSERT_NE(root.manager->loadMenu("m"), nullptr);
    // A null entry is enough, because the test only asks whether the list is empty after the full
    // clear.
    root.manager->getScratchNodes(0).push_back(nullptr);
    root.seam.fonts()->initialize();
    const std::vector<char>& font = logFontBytes();
    // A lambda because the font is needed twice: clearAll drops it in both modes.
    const auto loadFont = [&] {
        return root.manager->loadFontFromMemory(OlQID("Common"), font.data(), font.size(), "DejaVuSans.ttf");
    };
    const auto hasFont = [&] { return root.seam.fonts()->getCreator()->hasFont(OlQID("Common")); };
    ASSERT_TRUE(loadFont());
    // With this mode on, clearAll stops after the fonts as far as the menu list shows: "m" is
    // still there. The rest of the clear is checked with the mode off.
    root.seam.fixedSetupMode() = true;
    root.manager->clearAll();
    EXPECT_FALSE(hasFont());
    EXPECT_EQ(root.seam.menus().size(), 1u);

    root.seam.fixedSetupMode() = false;
    // The base count for the reload at the end, which must open files again and not reuse parsed
    // documents.
    const int opens = root.files.access.opens;
    ASSERT_TRUE(loadFont());
    root.manager->clearAll();
    EXPECT_FALSE(hasFont());
    EXPECT_TRUE(root.seam.menus().empty());
    EXPECT_TRUE(root.seam.layers().empty());
    EXPECT_TRUE(root.manager->getScratchNodes(0).empty());
    ASSERT_NE(root.manager->loadMenu("m"), nullptr);
    EXPECT_GT(root.files.access.opens, opens) << "the cached documents were dropped";
}

// Input blocks on the other menus' layers: reason 2, or 128 when strong;
// every menu with 256. Resident menus are left alone.
TEST(GuiManager, MenuInputBlocksSkipResidentMenus)
{
    Root root;
    root.files.access.files["/gui/frame/other.xml"] = menuFile("other_h", nullptr);
    root.files.access.files["/gui/frame/resident.xml"] = menuFile("resident_h", nullptr);
    for (const char* layer : {"other_h", "resident_h"}) {
        root.files.access.files[std::string("/gui/layers/") + layer + ".gut"] = kPlainLayer;
    }
    GuiMenu* m = root.manager->loadMenu("m");
    GuiMenu* other = root.manager->loadMenu("other");
    GuiMenu* resident = root.manager->loadResidentMenu("resident");
    ASSERT_TRUE(m != nullptr && other != nullptr && resident != nullptr);
    // Reads the flags of the layer now shown. Each reason is a bit of its own, so blocks set for
    // different reasons add up and are lifted separately.
    auto flags = [](GuiMenu* menu) { return menu->getCurrentWidget()->getFlags(); };

    // The named menu is the one spared; the others get the block.
    root.manager->setOtherMenusInputEnabled(OlQID("m"), false, false);
    EXPECT_EQ(flags(m), 0u);
    EXPECT_EQ(flags(other), 2u);
    EXPECT_EQ(flags(resident), 0u);
    root.manager->setOtherMenusInputEnabled(OlQID("m"), false, true);
    EXPECT_EQ(flags(other), 2u | 128u);
    // Enabling without strong lifts reason 2 alone: 2 + 128 = 130 becomes 128. A strong block has
    // to be lifted by a strong call.
    root.manager->setOtherMenusInputEnabled(OlQID("m"), true, false);
    EXPECT_EQ(flags(other), 128u);

    root.manager->setAllMenusInputEnabled(false);
    EXPECT_EQ(flags(m), 256u);
    // The earlier strong block stays beside the new one: 128 + 256 = 384.
    EXPECT_EQ(flags(other), 128u | 256u);
    EXPECT_EQ(flags(resident), 0u);
    root.manager->setAllMenusInputEnabled(true);
    EXPECT_EQ(flags(m), 0u);
}

TEST(GuiManager, AddEventListenerPutsItFirstOnce)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    // Listeners are only compared, never called.
    int storage[2];
    // The two array elements merely supply distinct addresses. No listener object exists behind
    // them, so this test must not raise an event.
    auto* first = reinterpret_cast<tvn::gui::IGuiEventListener*>(&storage[0]);
    auto* second = reinterpret_cast<tvn::gui::IGuiEventListener*>(&storage[1]);
    EXPECT_FALSE(manager->hasEventListeners());
    // Both indices must be refused without a trace: -1 is below the first list and 11 is too high.
    for (int index : {-1, 11}) {
        manager->addEventListener(first, index);
    }
    EXPECT_FALSE(manager->hasEventListeners());

    manager->addEventListener(first, 4);
    manager->addEventListener(second, 4);
    // The newest listener goes to the front, so the one added second comes first.
    EXPECT_EQ(seam.listeners(4), (std::vector<tvn::gui::IGuiEventListener*>{second, first}));
    // Adding a listener already in the list moves it to the front and makes no second entry:
    // {second, first} becomes {first, second}.
    manager->addEventListener(first, 4);
    EXPECT_EQ(seam.listeners(4), (std::vector<tvn::gui::IGuiEventListener*>{first, second}));
    EXPECT_TRUE(manager->hasEventListeners());
}

} // namespace
