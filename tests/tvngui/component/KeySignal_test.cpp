// The key signal: the prompt child of the manager's device type shown alone
// from frame to frame, the listeners told of each change, the relayout's
// reset to pad 1, the extent of a prompt, and a copy's own children.
#include "../../../tvngui/src/component/KeySignalComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace dravel::test {
namespace key_signal {

using tvn::gui::GuiNode;
using tvn::gui::KeySignalComponentNode;

class ChangeRecorder : public tvn::gui::IGuiKeySignalBehavior {
public:
    void onKeySignalChanged(tvn::gui::IGuiNode* /*signal*/, std::int32_t deviceType) override
    {
        types.push_back(deviceType);
    }
    std::vector<int> types;
};

// The fixture signal (gui/keysignal/signal.gut), laid out with the device
// type the scene starts with.
struct SignalScene : ComponentScene {
    std::unique_ptr<KeySignalComponentNode> signal;
    ChangeRecorder recorder;

    explicit SignalScene(std::int32_t deviceType = 0)
    {
        manager->setInputDeviceType(deviceType);
        signal =
            make("KeySignalComponentNode", readFixture("gui/keysignal/signal.gut"), &GuiNode::asKeySignalComponent);
        if (signal != nullptr) {
            signal->addBehavior(&recorder);
            signal->relayoutRecursive();
        }
    }

    void frame(std::int32_t deviceType)
    {
        manager->setInputDeviceType(deviceType);
        signal->preUpdateRecursive(1.0f / 60.0f, false);
    }
};

// "1000000": which of pads 1 to 6 and the keyboard prompt are visible.
std::string shownPattern(const KeySignalComponentNode& signal)
{
    std::string pattern;
    for (std::int32_t pad = 1; pad <= 6; ++pad) {
        pattern += signal.getPadNode(pad)->isVisible() ? '1' : '0';
    }
    return pattern + (signal.getKeyboardNode()->isVisible() ? '1' : '0');
}

TEST(KeySignal, DeviceSwitch)
{
    SignalScene scene;
    ASSERT_NE(scene.signal, nullptr);
    KeySignalComponentNode& signal = *scene.signal;
    for (std::int32_t pad = 1; pad <= 6; ++pad) {
        ASSERT_NE(signal.getPadNode(pad), nullptr) << pad;
    }
    ASSERT_NE(signal.getKeyboardNode(), nullptr);
    signal.addBehavior(&scene.recorder); // held once
    EXPECT_EQ(signal.getKind(), tvn::gui::kKindNumberKeySignal);
    EXPECT_EQ(shownPattern(signal), "1000000") << "the relayout shows pad 1";

    const struct {
        std::int32_t type;
        const char* shown;
        std::vector<int> told; // the listener's calls so far
    } frames[] = {
        {0, "1000000", {}}, // type 0 is what was shown: nothing changes
        {3, "0010000", {3}},
        {7, "0000001", {3, 7}},
        {7, "0000001", {3, 7}},
        {2, "0100000", {3, 7, 2}},
        {9, "0100000", {3, 7, 2, 9}}, // not a device: only told
        {-1, "0100000", {3, 7, 2, 9, -1}},
        {6, "0000010", {3, 7, 2, 9, -1, 6}},
        {0, "0000000", {3, 7, 2, 9, -1, 6, 0}},
    };
    for (const auto& f : frames) {
        scene.frame(f.type);
        EXPECT_EQ(shownPattern(signal), f.shown) << "type " << f.type;
        EXPECT_EQ(scene.recorder.types, f.told) << "type " << f.type;
        EXPECT_EQ(signal.getShownType(), f.type);
        EXPECT_EQ(signal.getDeviceType(), f.type);
    }

    signal.removeBehavior(&scene.recorder);
    scene.frame(4);
    EXPECT_EQ(shownPattern(signal), "0001000");
    EXPECT_EQ(scene.recorder.types.size(), 7u);
}

// A relayout puts pad 1 up whatever the device; the type already applied is
// not applied again until it changes.
TEST(KeySignal, RelayoutShowsPadOne)
{
    SignalScene scene(5);
    ASSERT_NE(scene.signal, nullptr);
    EXPECT_EQ(shownPattern(*scene.signal), "0000100") << "the first relayout applies type 5";
    EXPECT_EQ(scene.recorder.types, std::vector<int>{5});

    scene.signal->relayoutRecursive();
    scene.frame(5);
    EXPECT_EQ(shownPattern(*scene.signal), "1000000");
    EXPECT_EQ(scene.recorder.types, std::vector<int>{5});
    scene.frame(7);
    EXPECT_EQ(shownPattern(*scene.signal), "0000001");
}

// Pad k's image is a square of 30 + 10k at the origin with its caption 4
// pixels beside it (200 x 24); the keyboard's image is 60 x 30 and its
// caption (100 x 50) sits at x 64.
TEST(KeySignal, SignalExtentOfTheShownChildren)
{
    SignalScene scene;
    ASSERT_NE(scene.signal, nullptr);
    KeySignalComponentNode& signal = *scene.signal;
    auto caption = [](GuiNode* prompt) { return prompt->findChildByKey(orlet::OlQID("caption"))->asTextNode(); };
    tvn::gui::TextNode* padCaption = caption(signal.getPadNode(1));
    tvn::gui::TextNode* keyCaption = caption(signal.getKeyboardNode());
    padCaption->setContentSize(120.0f, 20.0f);
    keyCaption->setContentSize(150.0f, 24.0f);

    const struct {
        const char* what;
        std::int32_t type;
        std::int32_t padAlignment;
        std::int32_t keyAlignment;
        float width, height;
    } cases[] = {
        {"pad 1, text from the left: its text", 1, 0, 0, 164, 40},
        {"pad 1, left middle", 1, 3, 0, 164, 40},
        {"pad 1, left bottom", 1, 6, 0, 164, 40},
        {"pad 1, centred text: its node", 1, 4, 0, 244, 40},
        {"pad 3, no text yet: the text's start", 3, 0, 0, 64, 60},
        {"keyboard", 7, 0, 0, 214, 30},
        {"keyboard, right-aligned text", 7, 0, 2, 164, 50},
        {"pad 1 and keyboard", 8, 0, 0, 214, 40},
        {"pad 1 and keyboard, node sizes", 8, 1, 1, 244, 50},
        {"no prompt", 0, 0, 0, 0, 0},
        {"not a device", 9, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        padCaption->setAlignment(c.padAlignment);
        keyCaption->setAlignment(c.keyAlignment);
        float width = -1.0f;
        float height = -1.0f;
        signal.getSignalExtent(c.type, width, height);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }

    // A child left out of the extent does not count.
    padCaption->setExcludedFromExtent(true);
    float width = 0.0f;
    float height = 0.0f;
    signal.getSignalExtent(1, width, height);
    EXPECT_EQ(width, 40.0f);
    EXPECT_EQ(height, 40.0f);
}

TEST(KeySignal, CopySwitchesItsOwnChildren)
{
    SignalScene scene;
    ASSERT_NE(scene.signal, nullptr);
    std::unique_ptr<GuiNode> copy(scene.signal->clone(nullptr));
    KeySignalComponentNode* copied = copy->asKeySignalComponent();
    ASSERT_NE(copied, nullptr);
    for (std::int32_t pad = 1; pad <= 6; ++pad) {
        ASSERT_NE(copied->getPadNode(pad), nullptr) << pad;
        EXPECT_EQ(copied->getPadNode(pad)->getParent(), copied) << pad;
    }
    ASSERT_NE(copied->getKeyboardNode(), nullptr);
    EXPECT_EQ(copied->getKeyboardNode()->getParent(), copied);

    copied->relayoutRecursive();
    scene.manager->setInputDeviceType(7);
    copied->preUpdateRecursive(0.0f, false);
    EXPECT_EQ(shownPattern(*copied), "0000001");
    EXPECT_EQ(shownPattern(*scene.signal), "1000000");
}

} // namespace key_signal
} // namespace dravel::test
