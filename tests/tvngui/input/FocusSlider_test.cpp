// A slider under the pad focus: decide presses its knob at the thumb, the
// held direction drags the thumb by a twentieth of the range a repeat, and
// decide or a released cancel ends the drag with a click.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../component/ComponentSceneSupport.h"
#include "../manager/ManagerTestSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "../../../tvngui/src/component/SliderBarComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace focus_slider_test {

using tvn::gui::CollisionNode;
using tvn::gui::GuiFocusManager;
using tvn::gui::GuiFocusState;

constexpr std::uint32_t kRight = 0x2;
constexpr std::uint32_t kLeft = 0x8;

// What reaches the knob's hit area, as "down 65 0", "move 72 0", "click".
class KnobLog : public tvn::gui::IGuiCollisionBehavior {
public:
    std::vector<std::string> lines;

    void onDown(CollisionNode*, std::int32_t x, std::int32_t y) override { note("down", x, y); }
    void onMove(CollisionNode*, std::int32_t x, std::int32_t y) override { note("move", x, y); }
    void onClicked(CollisionNode*, std::int32_t, std::int32_t) override { lines.emplace_back("click"); }

private:
    void note(const char* what, std::int32_t x, std::int32_t y)
    {
        lines.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    }
};

// The fixture slider made 150 wide, so its knob travels 130: a twentieth of
// that is 6.5, which tells truncating from rounding. It lies at the origin
// under a widget node, its knob's hit area focused and the cursor resting.
struct SliderScene : dravel::test::ComponentScene {
    std::shared_ptr<dravel::test::RecordingCursor> cursor = std::make_shared<dravel::test::RecordingCursor>();
    std::unique_ptr<tvn::gui::WidgetNode> root;
    std::unique_ptr<tvn::gui::SliderBarComponentNode> slider;
    CollisionNode* knob = nullptr;
    KnobLog log;

    explicit SliderScene(float fraction)
    {
        std::string layout = dravel::test::readFixture("gui/gauges/slider_bar.gut");
        const std::string wide = "<W>200</W><H>40</H>";
        layout.replace(layout.find(wide), wide.size(), "<W>150</W><H>40</H>");
        root = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
        slider = make("SliderBarComponentNode", layout, &tvn::gui::GuiNode::asSliderBarComponent, root.get());
        if (root->getFirstChild() != slider.get()) {
            root->appendChild(slider.get(), true);
        }
        slider->relayoutRecursive();
        slider->setFraction(fraction);
        widget->setShown(true);
        manager->setCursor(cursor);
        manager->setPadFocusNavigation(true);
        root->updateRecursive(0.0f, true);
        knob = slider->getKnob()->getCollisionNode();
        knob->addListener(&log);
        focus().addSystemCollision(knob);
        focus().setFocus({knob, 0});
        for (int i = 0; i < 30; ++i) {
            step();
        }
    }
    ~SliderScene()
    {
        // The widget node owns the slider once it is its child.
        slider.release();
        root.reset();
    }

    GuiFocusManager& focus() { return *manager->getFocusManager(); }

    void step(std::uint32_t trigger = 0, std::uint32_t repeat = 0, std::uint32_t release = 0)
    {
        tvn::gui::GuiTouchManager* touch = manager->getTouchManager();
        touch->setTriggerMask(*manager, trigger);
        touch->setRepeatMask(*manager, repeat);
        touch->setReleaseMask(*manager, release);
        focus().syncWithSystem(false, false);
        focus().update(1.0f / 60.0f);
        focus().updateCursor(1.0f / 60.0f);
    }
    // Decide on the knob: the press at the thumb starts the drag.
    void startDrag()
    {
        ASSERT_EQ(focus().getFocusRecord().mode, 2);
        step(manager->getDecideButtonBit());
        ASSERT_EQ(focus().getState(), GuiFocusState::SliderDrag);
    }
};

TEST(FocusSlider, RepeatFivePercent)
{
    struct Case {
        float fraction;
        std::uint32_t repeat;
        std::vector<std::string> lines;
    };
    // 130 × 0.5 = 65 at the thumb; 130 × 0.45 = 58.5 truncates to 58 and
    // 130 × 0.55 = 71.5 rounds to 72; the ends clamp to the range.
    const Case cases[] = {
        {0.5f, kRight, {"down 65 0", "move 72 0"}},
        {0.5f, kLeft, {"down 65 0", "move 58 0"}},
        {0.0f, kLeft, {"down 0 0", "move 0 0"}},
        {1.0f, kRight, {"down 130 0", "move 130 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fraction " << c.fraction << ", repeat " << c.repeat);
        SliderScene scene(c.fraction);
        scene.startDrag();
        scene.step(0, c.repeat);
        EXPECT_EQ(scene.log.lines, c.lines);
        EXPECT_EQ(scene.focus().getState(), GuiFocusState::SliderDrag) << "the drag goes on";
        EXPECT_EQ(scene.focus().getFocusedElement(), scene.knob) << "no focus move while dragging";
    }
}

TEST(FocusSlider, DecideOrReleasedCancelEndsTheDragWithAClick)
{
    struct Case {
        const char* name;
        bool decide;
    };
    for (const Case c : {Case{"decide", true}, Case{"cancel", false}}) {
        SCOPED_TRACE(c.name);
        SliderScene scene(0.5f);
        scene.startDrag();
        const std::uint32_t cancel = scene.manager->getCancelButtonBit();
        if (!c.decide) {
            scene.step(cancel);
            EXPECT_EQ(scene.focus().getState(), GuiFocusState::SliderDrag) << "cancel acts on its release";
        }
        scene.log.lines.clear();
        if (c.decide) {
            scene.step(scene.manager->getDecideButtonBit());
        } else {
            scene.step(0, 0, cancel);
        }
        EXPECT_EQ(scene.log.lines, std::vector<std::string>{"click"});
        EXPECT_EQ(scene.focus().getState(), GuiFocusState::Normal);
    }
}

} // namespace focus_slider_test
