// The menu loader: names turned into paths under the GUI root, the document
// cache, menu and layer files, and the root written by mkguiroot.
#include <gtest/gtest.h>

#include <string>

#include "../../../tvngui/src/menu/LayoutPaths.h"
#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "TempDir.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "../../../tvngui/src/menu/GuiMenuLoader.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/WidgetNode.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::ScopedLogThreshold;
using dravel::test::ScopedMemoryFiles;
using tvn::gui::GuiMenuLoader;
using tvn::gui::GutDocument;

// The smallest menu file the loader accepts here: a "menu" element with one "hLayer", which is why
// a menu read from it is expected to report one section.
constexpr const char* kMenuFile = R"(<MenuFile><menu><hLayer><layer>title</layer></hLayer></menu></MenuFile>)";
// One asset sits in an element called "Other" and the three nodes are named a, b and c in file
// order. The helper test depends on both: assets are taken whatever their element is called, and
// node priorities follow file order.
constexpr const char* kLayer = R"(<Layer><ResolutionWidth>1280</ResolutionWidth>
<ImageAssets><ImageAsset><Label>bg</Label></ImageAsset><Other><Label>icon</Label></Other></ImageAssets>
<TimeLine></TimeLine>
<Widgets><WidgetNode><Name>a</Name></WidgetNode><WidgetNode><Name>b</Name></WidgetNode>
<WidgetNode><Name>c</Name></WidgetNode></Widgets></Layer>)";

// The binary counterpart holds a single number under "Layer". That is enough for a non-null first
// entry, which is how these tests tell a loaded document from a failed one.
std::string binaryLayer()
{
    using namespace dravel::test;
    return GutbWriter().build(gutbParent("Layer", {gutbText("ResolutionWidth", "960")}));
}

// A manager for the loader's name ids and menu lookups, and a loader of its
// own rooted at `root`.
struct LoaderFixture {
    // The manager is declared ahead of the loader because the loader is built from it. Members are
    // destroyed in reverse order, so the loader goes while its manager still exists.
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    GuiMenuLoader loader{*manager};

    explicit LoaderFixture(const std::string& root) { loader.setRootPath(root, "layers"); }
};

TEST(LayoutPaths, StripExtensionLosesOnlyAnExactEnding)
{
    // One ending is cut, once: "a.gut.xml" loses ".xml" and keeps ".gut". The comparison is
    // case-sensitive and must reach the end of the name, so "title.GUT" and "title.gutbx" stay
    // whole, while ".gut" becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"title.gut", "title"},     {"title.gutb", "title"},        {"title.xml", "title"}, {"title", "title"},
        {"title.GUT", "title.GUT"}, {"title.gutbx", "title.gutbx"}, {"a.gut.xml", "a.gut"}, {".gut", ""},
    };
    for (const auto& [name, base] : cases) {
        EXPECT_EQ(tvn::gui::gutStripExtension(name), base) << name;
    }
}

TEST(LayoutPaths, NamesThatLeaveTheRootAreRefused)
{
    // A null second value means the name is refused. Backslashes become slashes, and ".." is
    // refused only as a whole path part, so "..a" and "a..b/c" pass. The last name is built with
    // its length, 8, because a plain literal would end at the zero byte and be tested as "ok".
    const std::pair<std::string, const char*> cases[] = {
        {"a/b", "a/b"},     {"a\\b", "a/b"},     {"..a", "..a"},        {"a..b/c", "a..b/c"},
        {"", ""},           {"..", nullptr},     {"a/..", nullptr},     {"a/../b", nullptr},
        {"..\\x", nullptr}, {"/etc/x", nullptr}, {"\\\\host", nullptr}, {std::string("ok\0/../x", 8), nullptr},
    };
    for (const auto& [name, rooted] : cases) {
        const auto result = tvn::gui::rootedLayoutName(name);
        if (rooted == nullptr) {
            EXPECT_FALSE(result) << name;
        } else {
            // A refused name is compared as the text "<refused>", so a wrong refusal shows up as a
            // readable mismatch instead of reading an empty result.
            EXPECT_EQ(result.value_or("<refused>"), rooted) << name;
        }
    }
}

TEST(MenuLoader, GutAndGutbShareEntry)
{
    ScopedMemoryFiles files;
    // Only the ".gutb" file exists. A later load by the ".gut" name can therefore succeed only
    // through the cached entry.
    files.access.files["/gui/layers/a.gutb"] = binaryLayer();
    LoaderFixture f("/gui");

    auto viaBinary = f.loader.loadDocument("/gui/layers/a.gutb", true, true);
    ASSERT_NE(viaBinary->getFirstEntry(), nullptr);
    // Kind 2 is a document read from the binary form; the ".gut" text form reports 1.
    EXPECT_EQ(viaBinary->getKind(), 2);
    // The count is taken after the first load, so a change from here on would come from the second
    // one.
    const int opens = files.access.opens;
    auto viaXmlName = f.loader.loadDocument("/gui/layers/a.gut", true, false);
    EXPECT_EQ(viaXmlName, viaBinary) << "one entry for both forms of the name";
    EXPECT_EQ(files.access.opens, opens) << "the cached document is not read again";

    // Unloading takes the path as loaded: the ".gutb" spelling names no entry.
    f.loader.unloadDocument("/gui/layers/a.gutb");
    // Getting the same document back shows that the unload just above removed nothing.
    EXPECT_EQ(f.loader.loadDocument("/gui/layers/a.gut", true, false), viaBinary);
    f.loader.unloadDocument("/gui/layers/a.gut");
    EXPECT_NE(f.loader.loadDocument("/gui/layers/a.gut", true, false), viaBinary);
}

TEST(MenuLoader, FailedLoadStaysCached)
{
    ScopedMemoryFiles files;
    LoaderFixture f("/gui");
    // The load error is written at debug level, so the threshold has to be lowered before the load
    // for the sink to receive it.
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink log;

    // A missing file gives a document without a first entry, not a null pointer, and that empty
    // document is what the cache keeps.
    auto missing = f.loader.loadDocument("/gui/layers/late.gut", true, false);
    EXPECT_EQ(missing->getFirstEntry(), nullptr);
    EXPECT_TRUE(log.contains("[tvngui] loadGutFromError : 3"));

    // The file appears only after the failed load. A second attempt would now succeed, so an
    // unchanged open count and the same document prove that none was made.
    files.access.files["/gui/layers/late.gut"] = kLayer;
    const int opens = files.access.opens;
    EXPECT_EQ(f.loader.loadDocument("/gui/layers/late.gut", true, false), missing);
    EXPECT_EQ(files.access.opens, opens) << "no second attempt";

    // Clearing drops the failed entry too, which lets the next load read the file that has since
    // appeared.
    f.loader.clearDocuments();
    EXPECT_NE(f.loader.loadDocument("/gui/layers/late.gut", true, false)->getFirstEntry(), nullptr);
}

TEST(MenuLoader, MenuFromFrameAtlasOrFrame)
{
    ScopedMemoryFiles files;
    // Each name exists in one folder only: "title" under "frame/", "shop" under "frame_atlas/".
    // Together they show that both folders are searched.
    files.access.files["/gui/frame/title.xml"] = kMenuFile;
    files.access.files["/gui/frame_atlas/shop.xml"] = kMenuFile;
    files.access.files["/gui/frame/nomenu.xml"] = "<MenuFile><other/></MenuFile>";
    LoaderFixture f("/gui");
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink log;

    // Missing under "frame_atlas/", found under "frame/": no message.
    tvn::gui::GuiMenu* title = f.loader.loadMenuFile("title.xml", true);
    ASSERT_NE(title, nullptr);
    dravel::test::MenuRef titleRef(title);
    EXPECT_STREQ(title->getName().c_str(), "title");
    // The second argument of the load comes back as the resident flag: true here, false for "shop"
    // below.
    EXPECT_TRUE(title->isResident());
    EXPECT_EQ(title->getManager(), f.manager.get());
    EXPECT_EQ(title->getSectionCount(), 1) << "the sections come from the \"menu\" element";
    EXPECT_TRUE(log.entries().empty());

    dravel::test::MenuRef shop(f.loader.loadMenuFile("shop", false));
    ASSERT_NE(shop.get(), nullptr);
    EXPECT_FALSE(shop->isResident());

    EXPECT_EQ(f.loader.loadMenuFile("nomenu", false), nullptr);
    EXPECT_TRUE(log.entries().empty()) << "no menu element: null without a message";

    // A loaded menu of the same id is refused; its file is not read again.
    tvn::gui::GuiManagerTestSeam(*f.manager).adopt(title);
    const int opens = files.access.opens;
    EXPECT_EQ(f.loader.loadMenuFile("title", false), nullptr);
    EXPECT_TRUE(log.contains("\"title\"定義済みのメニュー名です。"));
    EXPECT_EQ(files.access.opens, opens);

    // The earlier refusal is removed from the log because the next check counts entries exactly.
    log.clear();
    EXPECT_EQ(f.loader.loadMenuFile("absent", false), nullptr);
    const auto entries = log.entries();
    // Two folders are tried but only two lines come out: one debug line with the error code and
    // one error naming the "frame/" path. The miss under "frame_atlas/" stays silent.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, orlet::OlLogLevel::Debug);
    EXPECT_EQ(entries[0].text, "[tvngui] loadGutFromError : 3\n");
    EXPECT_EQ(entries[1].level, orlet::OlLogLevel::Error);
    EXPECT_EQ(entries[1].text, "\"/gui/frame/absent.xml\"を読み込めませんでした\n");
}

// Real files: without the name checks these would all read the secret
// layer beside the GUI root.
TEST(MenuLoader, NameOutsideRootRefused)
{
    dravel::test::TempDir dir;
    dir.write("secret.gut", kLayer);
    dir.write("secret.xml", kMenuFile);
    dir.write("gui/layers/inside.gut", kLayer);
    LoaderFixture f(dir.file("gui"));
    CapturingSink log;
    // loadDocument takes a path as given and follows its "..". Showing that the outer file can be
    // read this way proves that the null results below come from the name checks and not from a
    // missing file.
    ASSERT_NE(f.loader.loadDocument(dir.file("gui/layers/../../secret.gut").c_str(), false, false)->getFirstEntry(),
              nullptr)
        << "the secret is readable through its path";

    const std::string absolute = dir.file("secret");
    EXPECT_EQ(f.loader.loadMenuFile("../../secret", false), nullptr);
    EXPECT_EQ(f.loader.loadMenuFile(absolute, false), nullptr);
    EXPECT_EQ(f.loader.loadWidgetFile("../../secret", "", false), nullptr);
    EXPECT_EQ(f.loader.loadWidgetFile("..\\..\\secret", "", false), nullptr);
    EXPECT_EQ(f.loader.loadWidgetFile(absolute, "", false), nullptr);
    // Here the name is harmless and the folder argument climbs out, so the folder has to be
    // checked as well as the name.
    EXPECT_EQ(f.loader.loadWidgetFile("secret", "../..", false), nullptr);
    // The 23 characters include the zero byte after "inside". Cut at that byte, the name would be
    // "inside", a layer that exists, and the call would return a widget.
    EXPECT_EQ(f.loader.loadWidgetFile(std::string("inside\0/../../../secret", 23), "", false), nullptr);
    EXPECT_EQ(f.loader.loadComponentFile("../secret", nullptr), nullptr);
    // Two menu calls and five layer calls make seven messages. The refused component name returns
    // null without adding one.
    EXPECT_EQ(log.texts().size(), 7u) << "each menu and layer refusal names its path";
    EXPECT_TRUE(log.contains("/gui/layers/../../secret.gut\"を読み込めませんでした"));

    // A path past the 512-byte buffer is missing, not cut to a shorter name.
    const std::string longName = "inside" + std::string(600, 'x');
    EXPECT_EQ(f.loader.loadWidgetFile(longName, "", false), nullptr);
    EXPECT_TRUE(log.contains(longName + ".gut\"を読み込めませんでした"));
}

TEST(MenuLoader, WidgetHelpers)
{
    ScopedMemoryFiles files;
    files.access.files["/gui/layers/three.gut"] = kLayer;
    LoaderFixture f("/gui");
    auto document = f.loader.loadDocument("/gui/layers/three.gut", true, false);
    const tvn::gui::GutElement* root = document->getFirstEntry();
    dravel::test::WidgetRef widget(new tvn::gui::GuiWidget(orlet::OlQID("three")));
    // Nodes read their properties through the manager's table.
    widget->setManager(f.manager.get());

    // Every child is an asset, whatever its name.
    f.loader.loadImageAssets(root->findChild(tvn::gui::gutKey("ImageAssets")), *widget, false);
    EXPECT_NE(widget->findImageAsset(orlet::OlQID("bg")), nullptr);
    EXPECT_NE(widget->findImageAsset(orlet::OlQID("icon")), nullptr);
    // An empty "TimeLine" element is enough for a result. Only a null element gives null, as
    // checked near the end of this test.
    EXPECT_NE(f.loader.createTimeLine(root->findChild(tvn::gui::gutKey("TimeLine")), nullptr, nullptr, false), nullptr);

    const tvn::gui::GutElement* widgets = root->findChild(tvn::gui::gutKey("Widgets"));

    // Starting from -1 exposes a call that leaves the count unwritten. The later null call must
    // likewise replace the 3 left here with 0.
    std::int32_t count = -1;
    auto nodes = f.loader.createWidgetNodes(widgets, *widget, count);
    // This has to stop the test on a mismatch, since the loop indexes a table of three names by
    // this count.
    ASSERT_EQ(count, 3);
    const char* names[] = {"a", "b", "c"};
    for (std::int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(nodes[i]->getPriority(), static_cast<std::uint32_t>(i));
        EXPECT_EQ(nodes[i]->getOwner(), widget.get());
        EXPECT_STREQ(nodes[i]->getName().c_str(), names[i]);
        // The caller owns the created nodes, so each is deleted once its checks are done.
        delete nodes[i];
    }

    EXPECT_EQ(f.loader.createWidgetNodes(nullptr, *widget, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(f.loader.createTimeLine(nullptr, nullptr, nullptr, false), nullptr);
    // Nothing can be compared here; the call only has to accept a null element and return.
    f.loader.loadImageAssets(nullptr, *widget, false);
}

// The root mkguiroot writes: menus in both folders, layers in both forms
// (the ".gut" one first), a binary-only layer in a folder, and component
// files whose types resolve, resolve without "FilePath", or do not resolve.
TEST(MenuLoader, LoadsWrittenRoot)
{
    dravel::test::TempDir dir;
    // The rest of the test reads what the tool writes, so a non-zero exit status ends it here.
    ASSERT_EQ(
        dravel::test::runTool("mkguiroot", {dravel::test::fixturePath("../../tools/mkguiroot/root"), dir.file("gui")}),
        0);
    LoaderFixture f(dir.file("gui"));
    tvn::gui::ComponentNodeFactory factory(*f.manager);
    f.loader.setComponentFactory(&factory);
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink log;

    dravel::test::MenuRef title(f.loader.loadMenuFile("title", false));
    dravel::test::MenuRef shop(f.loader.loadMenuFile("shop", false));
    EXPECT_NE(title.get(), nullptr);
    EXPECT_NE(shop.get(), nullptr);

    dravel::test::WidgetRef title1(f.loader.loadWidgetFile("title.gutb", "", false));
    ASSERT_NE(title1.get(), nullptr);
    EXPECT_STREQ(title1->getName().c_str(), "title");
    EXPECT_EQ(f.loader.loadDocument(dir.file("gui/layers/title.gut").c_str(), true, false)->getKind(), 1)
        << "the \".gut\" form is read for the name";
    // Up to here one text layer has been read. The warning is expected only once a binary layer
    // joins it, so its absence has to be checked before "confirm" is loaded.
    EXPECT_FALSE(log.contains("DbgGutFileCheckWarning"));
    dravel::test::WidgetRef confirm(f.loader.loadWidgetFile("confirm", "dialog", false));
    ASSERT_NE(confirm.get(), nullptr);
    // The counts are the "title" layer as text and the "confirm" layer as binary. The two menu
    // files loaded earlier are not among them.
    EXPECT_TRUE(log.contains("[tvngui] DbgGutFileCheckWarning : xml=1, bin=1"));

    dravel::test::WidgetRef owner(new tvn::gui::GuiWidget(orlet::OlQID("owner")));
    std::unique_ptr<tvn::gui::ComponentNode> button(f.loader.loadComponentFile("button", owner.get()));
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->asButtonComponent(), nullptr);
    // The type of this component is known but its file has no "FilePath", so the result is null
    // without the unresolved-type message. The next check must run before "unknown" is loaded,
    // because that file does write the message.
    EXPECT_EQ(f.loader.loadComponentFile("nofilepath", owner.get()), nullptr);
    EXPECT_FALSE(log.contains("未解決のアトリビュート"));

    std::unique_ptr<tvn::gui::ComponentNode> plain(f.loader.loadComponentFile("unknown", owner.get()));
    ASSERT_NE(plain, nullptr) << "resolved by the root's own name";
    EXPECT_EQ(plain->asButtonComponent(), nullptr);
    EXPECT_TRUE(log.contains("未解決のアトリビュート : " + dir.file("gui/components/unknown.gut") +
                             " xsi:type ='MysteryComponentNode'"));
    // Text files are now the "title" layer and the components "button", "nofilepath" and
    // "unknown", which makes 4. A component that yields null still counts.
    EXPECT_TRUE(log.contains("[tvngui] DbgGutFileCheckWarning : xml=4, bin=1"));
}

} // namespace
