// The scroll text: the marquee loop over time, texts that fit (or exactly
// fill) the component, a layout text taken in the first frame, pause and
// restart, and what a copy keeps. The text node's measured width is set by
// hand: the text layer does not measure yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/ScrollTextComponentNode.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace dravel::test {
namespace scroll_text_test {

using tvn::gui::GuiNode;
using tvn::gui::ScrollTextComponentNode;
using tvn::gui::TextNode;

// The fixture marquee (200 wide, speed 100, wait 5) made from its layout.
struct MarqueeScene : ComponentScene {
    std::unique_ptr<ScrollTextComponentNode> marquee =
        make("ScrollTextComponentNode", readFixture("gui/scrolltext/marquee.gut"), &GuiNode::asScrollTextComponent);

    TextNode& label() { return *marquee->getTextNodeChild(); }
    // A text the text layer would measure `width` wide.
    void show(const std::string& text, float width)
    {
        label().setContentSize(width, 30.0f);
        marquee->setText(text);
    }
    // The text node's x after each of `count` frames of `dt`.
    std::vector<float> run(int count, float dt = 0.5f)
    {
        std::vector<float> xs;
        for (int i = 0; i < count; ++i) {
            marquee->updateRecursive(dt, false);
            xs.push_back(label().getPosition()[0]);
        }
        return xs;
    }
};

// `count` copies of `x`, then `rest`.
std::vector<float> repeated(int count, float x, std::vector<float> rest = {})
{
    std::vector<float> out(static_cast<std::size_t>(count), x);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST(ScrollText, LoopTimes)
{
    MarqueeScene scene;
    ASSERT_NE(scene.marquee, nullptr);
    ASSERT_NE(scene.marquee->getTextNodeChild(), nullptr);
    scene.show("a long headline", 300.0f);
    EXPECT_EQ(scene.label().getSize()[0], 300.0f) << "the text node takes the text's width";
    EXPECT_EQ(scene.label().getPosition()[1], 5.0f) << "y kept";

    // Half-second frames: one to arm, 5 s waiting at 0, 3 s out to -300
    // (the frame that gets there puts the text at 200), 2 s from 200 to 0;
    // then the same again.
    const std::vector<float> loop = repeated(11, 0.0f, {-50, -100, -150, -200, -250, 200, 150, 100, 50, 0});
    EXPECT_EQ(scene.run(static_cast<int>(loop.size())), loop);
    EXPECT_EQ(scene.marquee->getState(), ScrollTextComponentNode::kArm);
    EXPECT_EQ(scene.run(static_cast<int>(loop.size())), loop) << "the next round";

    // Pause freezes the loop mid-move; resume continues it; restart waits
    // again (the text stays where it was until it moves).
    EXPECT_EQ(scene.run(13), repeated(11, 0.0f, {-50, -100}));
    scene.marquee->pause();
    EXPECT_EQ(scene.run(4), repeated(4, -100.0f));
    scene.marquee->resume();
    EXPECT_EQ(scene.run(1), std::vector<float>{-150});
    scene.marquee->restart();
    EXPECT_EQ(scene.run(12), repeated(11, -150.0f, {-50}));
}

// Narrower texts stay still at x 0 with the text node as wide as the
// component; a text exactly as wide still scrolls.
TEST(ScrollText, OnlyWiderTextsScroll)
{
    struct Case {
        float width;
        bool scrolls;
        float nodeWidth;
    };
    const Case cases[] = {
        {120.0f, false, 200.0f}, {199.5f, false, 200.0f}, {200.0f, true, 200.0f}, {0.0f, false, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        MarqueeScene scene;
        ASSERT_NE(scene.marquee, nullptr);
        scene.show("text", c.width);
        EXPECT_EQ(scene.marquee->isScrollNeeded(), c.scrolls);
        EXPECT_EQ(scene.label().getSize()[0], c.nodeWidth);
        const std::vector<float> xs = scene.run(30);
        EXPECT_EQ(xs.back() != 0.0f || xs[12] != 0.0f, c.scrolls) << "moved";
        if (!c.scrolls) {
            EXPECT_EQ(xs, repeated(30, 0.0f));
        }
    }
}

// The text node brings its text from its layout: the first frame takes it
// as if it had been set, and the loop runs.
TEST(ScrollText, TakesTheLayoutTextInTheFirstFrame)
{
    MarqueeScene scene;
    ASSERT_NE(scene.marquee, nullptr);
    EXPECT_FALSE(scene.label().isFit()) << "IsFit goes off";
    EXPECT_EQ(scene.label().getSize()[0], 200.0f) << "the component's size";
    EXPECT_EQ(scene.label().getSize()[1], 40.0f);
    EXPECT_STREQ(scene.marquee->getText(), "");

    scene.label().setText("from the layout");
    scene.label().setContentSize(250.0f, 30.0f);
    scene.label().setPosition(7.0f, 5.0f);
    scene.run(1);
    EXPECT_TRUE(scene.marquee->isScrollNeeded());
    EXPECT_EQ(scene.label().getPosition()[0], 0.0f);
    EXPECT_EQ(scene.label().getSize()[0], 250.0f);
    EXPECT_STREQ(scene.marquee->getText(), "from the layout");
    EXPECT_EQ(scene.marquee->getTextNode(), scene.label().asTextFace());

    // Taken once: a later text in the node alone is not taken over.
    scene.label().setText("changed behind its back");
    scene.label().setContentSize(50.0f, 30.0f);
    scene.run(1);
    EXPECT_TRUE(scene.marquee->isScrollNeeded());
}

// Without a text node setText only marks the text taken, and nothing moves.
TEST(ScrollText, WithoutTextNode)
{
    ComponentScene scene;
    auto marquee = scene.make("ScrollTextComponentNode",
                              "<ScrollTextComponentNode><Name>m</Name><Size><W>100</W><H>20</H></Size><Children>"
                              "<ImageNode><Name>pic</Name></ImageNode></Children><TextName>pic</TextName>"
                              "<Speed>40</Speed><Wait>1.5</Wait></ScrollTextComponentNode>",
                              &GuiNode::asScrollTextComponent);
    ASSERT_NE(marquee, nullptr);
    EXPECT_EQ(marquee->getTextNodeChild(), nullptr) << "the named child is no text node";
    EXPECT_EQ(marquee->getText(), nullptr);
    EXPECT_EQ(marquee->getTextNode(), nullptr);
    EXPECT_EQ(marquee->getSpeed(), 40.0f);
    EXPECT_EQ(marquee->getWait(), 1.5f);
    marquee->setText("text");
    marquee->updateRecursive(1.0f, false);
    EXPECT_FALSE(marquee->isScrollNeeded());
}

// A copy keeps speed and wait and finds its own text node by name.
TEST(ScrollText, CopyKeepsSpeedWaitAndTextNode)
{
    MarqueeScene scene;
    ASSERT_NE(scene.marquee, nullptr);
    std::unique_ptr<GuiNode> copy(scene.marquee->clone(nullptr));
    ScrollTextComponentNode* clone = copy->asScrollTextComponent();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getSpeed(), 100.0f);
    EXPECT_EQ(clone->getWait(), 5.0f);
    ASSERT_NE(clone->getTextNodeChild(), nullptr);
    EXPECT_NE(clone->getTextNodeChild(), &scene.label());
    EXPECT_EQ(clone->getTextNodeChild()->getParent(), clone);
    EXPECT_EQ(clone->getTextNodeChild()->getName(), orlet::OlQID("label"));
}

} // namespace scroll_text_test
} // namespace dravel::test
