#include "../../../tvngui/src/component/LogComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "../../../tvngui/src/component/ListItemComponentNode.h"
#include "../../../tvngui/src/component/ListScrollViewComponentNode.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace dravel::test {
namespace log_component_test {

using tvn::gui::GuiNode;
using tvn::gui::LogComponentNode;

// The fixture log (gui/lists/log_basic.gut: lines 40 high in a frame 60
// high) with AddInterval and AddAnim replaced, made and, unless told not
// to, laid out once (which binds it).
struct LogScene : ComponentScene {
    std::unique_ptr<LogComponentNode> log;

    explicit LogScene(const std::string& interval = "0.5", const std::string& animated = "false", bool bind = true)
    {
        std::string xml = readFixture("gui/lists/log_basic.gut");
        replace(xml, "<AddInterval>0.5</AddInterval>", "<AddInterval>" + interval + "</AddInterval>");
        replace(xml, "<AddAnim>false</AddAnim>", "<AddAnim>" + animated + "</AddAnim>");
        log = make("LogComponentNode", xml, &GuiNode::asLogComponent);
        if (log != nullptr && bind) {
            log->relayoutRecursive();
        }
    }

    tvn::gui::ListScrollViewComponentNode& scroll() { return *log->getListScrollView(); }
    // Lines that are children of the view.
    int revealed()
    {
        int count = 0;
        for (GuiNode* child = scroll().getViewNode()->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            count += child->asListItemComponent() != nullptr ? 1 : 0;
        }
        return count;
    }
    float scrollY()
    {
        float x = 0.0f;
        float y = 0.0f;
        scroll().getScrollPosition(x, y);
        return y;
    }
    void frame(float dt)
    {
        log->preUpdateRecursive(dt, true);
        log->updateRecursive(dt, true);
    }

private:
    static void replace(std::string& text, const std::string& from, const std::string& to)
    {
        text.replace(text.find(from), from.size(), to);
    }
};

// Three lines added in one frame: the first is revealed in the next frame,
// the others 0.5 s apart, and after each the view jumps to the bottom.
TEST(LogComponent, RevealOnePerInterval)
{
    LogScene scene;
    ASSERT_NE(scene.log, nullptr);
    ASSERT_NE(scene.log->getListScrollView(), nullptr);
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_NE(scene.log->addLog(text), nullptr);
    }
    EXPECT_EQ(scene.scroll().getItemCount(), 3);
    EXPECT_EQ(scene.revealed(), 0);

    struct Step {
        float dt;
        int revealed;
        float scrollY;
    };
    // Frame 60 high: 40 of content fits, 80 ends at −20, 120 at −60.
    const Step steps[] = {
        {0.25f, 1, 0.0f},   {0.25f, 1, 0.0f},   {0.25f, 2, -20.0f}, {0.25f, 2, -20.0f},
        {0.25f, 3, -60.0f}, {0.25f, 3, -60.0f}, {1.0f, 3, -60.0f},
    };
    int frame = 0;
    for (const Step& step : steps) {
        scene.frame(step.dt);
        EXPECT_EQ(scene.revealed(), step.revealed) << "frame " << frame;
        EXPECT_FLOAT_EQ(scene.scrollY(), step.scrollY) << "frame " << frame;
        ++frame;
    }
}

// An interval of 0 reveals every pending line in the next frame; with
// AddAnim the view then scrolls to the bottom over the auto-scroll time.
TEST(LogComponent, ZeroIntervalRevealsAllAtOnce)
{
    LogScene scene("0", "true");
    ASSERT_NE(scene.log, nullptr);
    for (const char* text : {"one", "two", "three"}) {
        scene.log->addLog(text);
    }
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(scene.revealed(), 3);
    EXPECT_TRUE(scene.scroll().isAutoScrolling());
    for (int i = 0; i < 60; ++i) {
        scene.frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(scene.scroll().isAutoScrolling());
    EXPECT_FLOAT_EQ(scene.scrollY(), -60.0f);
}

// A line's "logtext" text nodes get the text and fit their height to it,
// the others keep theirs, and the line takes its children's extent. Before
// binding nothing is kept.
TEST(LogComponent, LinesTakeTheirTextOnlyOnceBound)
{
    LogScene unbound("0.5", "false", false);
    ASSERT_NE(unbound.log, nullptr);
    EXPECT_EQ(unbound.log->addLog("early"), nullptr);
    unbound.log->relayoutRecursive();
    ASSERT_NE(unbound.log->getListScrollView(), nullptr);
    EXPECT_EQ(unbound.scroll().getItemCount(), 0);

    tvn::gui::IGuiListItemComponent* face = unbound.log->addLog("hello");
    ASSERT_NE(face, nullptr);
    GuiNode* line = face->getNode();
    ASSERT_NE(line, nullptr);
    const tvn::gui::TextNode* text = line->findChildByKey(orlet::OlQID("text"))->asTextNode();
    const tvn::gui::TextNode* note = line->findChildByKey(orlet::OlQID("note"))->asTextNode();
    EXPECT_EQ(text->getText(), "hello");
    EXPECT_EQ(note->getText(), "");
    EXPECT_FLOAT_EQ(line->getSize()[0], 300.0f);
    EXPECT_FLOAT_EQ(line->getSize()[1], 40.0f);
    // The "logtext" node's height is fitted to its text: this host has no
    // fonts, so the measured height is 0; the untagged node keeps its own.
    EXPECT_FLOAT_EQ(text->getSize()[1], 0.0f);
    EXPECT_FLOAT_EQ(note->getSize()[1], 40.0f);
    // The template left the log's children at binding.
    EXPECT_EQ(unbound.log->findChildByKey(orlet::OlQID("line")), nullptr);
    EXPECT_NE(unbound.log->getItemTemplate(), nullptr);
}

// clearLog ends the pending reveals; the next addLog starts them again.
TEST(LogComponent, ClearLogEndsPendingReveals)
{
    LogScene scene;
    ASSERT_NE(scene.log, nullptr);
    for (const char* text : {"one", "two", "three"}) {
        scene.log->addLog(text);
    }
    scene.frame(0.25f);
    scene.frame(0.5f);
    ASSERT_EQ(scene.revealed(), 2);
    scene.log->clearLog();
    EXPECT_EQ(scene.scroll().getItemCount(), 0);
    EXPECT_EQ(scene.revealed(), 0);
    EXPECT_FLOAT_EQ(scene.scrollY(), 0.0f);
    scene.frame(1.0f);
    EXPECT_EQ(scene.revealed(), 0);

    scene.log->addLog("four");
    scene.frame(0.01f);
    EXPECT_EQ(scene.revealed(), 1);
}

// A later relayout finds no view element: the bound view and its lines stay.
TEST(LogComponent, RelayoutKeepsTheBoundView)
{
    LogScene scene("0");
    ASSERT_NE(scene.log, nullptr);
    tvn::gui::ListScrollViewComponentNode* bound = scene.log->getListScrollView();
    scene.log->addLog("one");
    scene.frame(0.01f);
    scene.log->relayoutRecursive();
    EXPECT_EQ(scene.log->getListScrollView(), bound);
    ASSERT_NE(scene.log->addLog("two"), nullptr);
    scene.frame(0.01f);
    EXPECT_EQ(scene.revealed(), 2);
}

// A copy of a bound log makes its own template (the source's is out of its
// children) and binds its own view; it shares nothing with the source.
TEST(LogComponent, CopyOfABoundLogBindsItsOwnView)
{
    LogScene scene("0");
    ASSERT_NE(scene.log, nullptr);
    std::unique_ptr<GuiNode> copyNode(scene.log->clone(nullptr));
    LogComponentNode* copy = copyNode->asLogComponent();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getAddInterval(), 0.0f);
    EXPECT_FALSE(copy->isAddAnimated());
    ASSERT_NE(copy->getItemTemplate(), nullptr);
    EXPECT_NE(copy->getItemTemplate(), scene.log->getItemTemplate());
    EXPECT_FALSE(copy->getItemTemplate()->isVisible());
    EXPECT_EQ(copy->getListScrollView(), nullptr);

    copy->relayoutRecursive();
    ASSERT_NE(copy->getListScrollView(), nullptr);
    EXPECT_NE(copy->getListScrollView(), scene.log->getListScrollView());
    ASSERT_NE(copy->addLog("copied"), nullptr);
    EXPECT_EQ(copy->getListScrollView()->getItemCount(), 1);
    EXPECT_EQ(scene.scroll().getItemCount(), 0);
}

} // namespace log_component_test
} // namespace dravel::test
