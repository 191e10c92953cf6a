// General component files: one load per name, use counts, users in order
// and the owner handed on when the owning widget goes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "../../../tvngui/src/component/GeneralComponentManager.h"
#include "../../../tvngui/src/menu/GuiMenuLoader.h"
#include "tvn/gui/GuiWidget.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::WidgetRef;
using tvn::gui::ComponentNode;
using tvn::gui::GuiWidget;

constexpr const char* kButtonFile = R"(<ComponentNode xmlns:xsi="x" xsi:type="ButtonComponentNode">
<Name>shared_button</Name><FilePath>a</FilePath></ComponentNode>)";

// Component files in memory under "/gui/components/", read through a
// manager's loader and factory of their own.
struct ComponentFixture {
    dravel::test::ScopedMemoryFiles files;
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    tvn::gui::GuiMenuLoader loader{*manager};
    tvn::gui::ComponentNodeFactory factory{*manager};
    tvn::gui::GeneralComponentManager components{*manager};
    WidgetRef w1{new GuiWidget(orlet::OlQID("w1"), "w1")};
    WidgetRef w2{new GuiWidget(orlet::OlQID("w2"), "w2")};

    ComponentFixture()
    {
        loader.setRootPath("/gui", "layers");
        loader.setComponentFactory(&factory);
        components.setMenuLoader(&loader);
        files.access.files["/gui/components/a.gut"] = kButtonFile;
        // Nodes read their properties through their widget's manager.
        w1->setManager(manager.get());
        w2->setManager(manager.get());
    }
};

TEST(GeneralComponents, OwnershipMoves)
{
    ComponentFixture f;
    ComponentNode* first = f.components.getComponent("a", f.w1.get());
    ASSERT_NE(first, nullptr);
    const int opens = f.files.access.opens;
    EXPECT_EQ(f.components.getComponent("a", f.w2.get()), first) << "shared, not loaded again";
    EXPECT_EQ(f.files.access.opens, opens);
    EXPECT_EQ(f.components.getUseCount("a"), 2);
    EXPECT_EQ(f.components.getUsers("a"), (std::vector<GuiWidget*>{f.w1.get(), f.w2.get()}));
    EXPECT_EQ(first->getOwner(), f.w1.get()) << "the first user owns it";

    CapturingSink log;
    f.components.releaseWidget(f.w1.get());
    EXPECT_EQ(f.components.getUseCount("a"), 1);
    EXPECT_EQ(f.components.getUsers("a"), std::vector<GuiWidget*>{f.w2.get()});
    EXPECT_EQ(first->getOwner(), f.w2.get());
    EXPECT_TRUE(log.contains("general component shared_button : owner w1 -> w2"));

    log.clear();
    f.components.dump();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"general component count 1\n", "general component : a\n"}));

    // The last user's release destroys it; a new request reads the file again.
    f.components.releaseWidget(f.w2.get());
    EXPECT_EQ(f.components.getUseCount("a"), 0);
    EXPECT_NE(f.components.getComponent("a", f.w1.get()), nullptr);
    EXPECT_GT(f.files.access.opens, opens);
    f.components.releaseWidget(f.w1.get());
}

TEST(GeneralComponents, ReleasingAUserKeepsTheOwner)
{
    ComponentFixture f;
    ComponentNode* component = f.components.getComponent("a", f.w1.get());
    ASSERT_NE(component, nullptr);
    f.components.getComponent("a", f.w2.get());
    // Twice by one widget: two uses and two recorded names, listed once.
    f.components.getComponent("a", f.w2.get());
    EXPECT_EQ(f.components.getUseCount("a"), 3);
    EXPECT_EQ(f.w2->getComponentFileCount(), 2);
    EXPECT_EQ(f.components.getUsers("a").size(), 2u);

    CapturingSink log;
    f.components.releaseWidget(f.w2.get());
    EXPECT_EQ(f.components.getUseCount("a"), 1);
    EXPECT_EQ(f.components.getUsers("a"), std::vector<GuiWidget*>{f.w1.get()});
    EXPECT_EQ(component->getOwner(), f.w1.get());
    EXPECT_TRUE(log.texts().empty()) << "no owner change";
    f.components.releaseWidget(f.w1.get());
}

TEST(GeneralComponents, FailedLoadLeavesNoEntry)
{
    ComponentFixture f;
    CapturingSink log;
    EXPECT_EQ(f.components.getComponent(nullptr, f.w1.get()), nullptr);
    EXPECT_EQ(f.components.getComponent("missing", f.w1.get()), nullptr);
    EXPECT_TRUE(
        log.contains("GeneralComponentManager::loadComponentFile(missing) コンポーネントファイルの読み込みに失敗"));
    EXPECT_EQ(f.w1->getComponentFileCount(), 1) << "the name is recorded all the same";

    // Written later, the file is read on the next request.
    f.files.access.files["/gui/components/missing.gut"] = kButtonFile;
    EXPECT_NE(f.components.getComponent("missing", f.w1.get()), nullptr);
    EXPECT_EQ(f.components.getUseCount("missing"), 1);
    // The recorded name of the failed request has no use to give back.
    f.components.releaseWidget(f.w1.get());
    EXPECT_EQ(f.components.getUseCount("missing"), 0);
}

TEST(GeneralComponents, RootThatIsNoComponentIsNotKept)
{
    // The type makes an image node, which is no component: it is dropped
    // like a failed creation and the root's own name makes the component.
    ComponentFixture f;
    f.files.access.files["/gui/components/image.gut"] =
        R"(<ComponentNode xmlns:xsi="x" xsi:type="ImageNode"><Name>picture</Name><FilePath>image</FilePath>)"
        "</ComponentNode>";
    CapturingSink log;
    ComponentNode* component = f.components.getComponent("image", f.w1.get());
    ASSERT_NE(component, nullptr);
    EXPECT_NE(component->asCustomComponent(), nullptr);
    EXPECT_STREQ(component->getName().c_str(), "picture");
    EXPECT_TRUE(log.contains("未解決のアトリビュート : /gui/components/image.gut xsi:type ='ImageNode'"));
    f.components.releaseWidget(f.w1.get());
}

} // namespace
