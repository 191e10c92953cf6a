// The effect components: the glow's pulse and what it and the blur hand
// their effectors (made only over image nodes), the noise's asset and blend
// mode, and what copies keep. Drawing goes to a recording queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../GuiDrawRecorder.h"
#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/BlurComponentNode.h"
#include "../../../tvngui/src/component/GlowComponentNode.h"
#include "../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/src/component/NoiseComponentNode.h"

namespace dravel::test {
namespace effects_test {

using tvn::gui::BlurComponentNode;
using tvn::gui::GlowComponentNode;
using tvn::gui::GuiNode;
using tvn::gui::NoiseComponentNode;

// The fixture layout `name` with the text `from` replaced by `to`.
std::string effectLayout(const char* name, const std::string& from = "", const std::string& to = "")
{
    std::string xml = readFixture(std::string("gui/effects/") + name);
    // An empty `from` means the fixture unchanged. Without this test find would match at position
    // 0 and `to` would be inserted in front of the document.
    if (!from.empty()) {
        const std::size_t at = xml.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // EXPECT_NE records the failure but does not stop, so this guard keeps replace from
        // throwing std::out_of_range on npos. Just the first match is replaced.
        if (at != std::string::npos) {
            xml.replace(at, from.size(), to);
        }
    }
    return xml;
}

// Components made from layouts on a 1280 x 960 screen, drawing into a
// recording queue.
struct EffectScene : ComponentScene {
    EffectScene() { manager->setScreenSize(1280, 960, 0, 0); }

    tvn::gui::test::RecordingTarget target;
    std::unique_ptr<orlet::dw::OlDwQueue> queue = std::make_unique<orlet::dw::OlDwQueue>(target);
    std::unique_ptr<orlet::dw::OlDrawEnv> env = std::make_unique<orlet::dw::OlDrawEnv>();
    // The order of these members matters: the queue is built on the target, and the scope on the
    // queue and the environment. Destruction runs in reverse, so the scope ends while the objects
    // it was given still exist.
    tvn::gui::detail::ScopedGuiDrawTarget scope{*queue, *env};

    std::unique_ptr<GlowComponentNode> glow(const std::string& xml)
    {
        return make("GlowComponentNode", xml, &GuiNode::asGlowComponent);
    }
    std::unique_ptr<BlurComponentNode> blur(const std::string& xml)
    {
        return make("BlurComponentNode", xml, &GuiNode::asBlurComponent);
    }
    std::unique_ptr<NoiseComponentNode> noise(const std::string& xml)
    {
        return make("NoiseComponentNode", xml, &GuiNode::asNoiseComponent);
    }
};

// A relayout and one update step, as a frame of the widget runs them.
void runFrame(GuiNode& node, float dt)
{
    // The relayout has to come first: it makes the effector and restarts the glow's pulse. A call
    // with 1.5 s therefore puts the glow fixture at the middle of its 3 s period.
    node.relayoutRecursive();
    node.updateRecursive(dt, false);
}

TEST(GlowComponent, PulseSize)
{
    EffectScene scene;
    auto glow = scene.glow(effectLayout("glow.gut"));
    ASSERT_NE(glow, nullptr);
    glow->relayoutRecursive();
    // 30 pixels over 3 seconds: 0, 15, 0 then + 4; a step longer than the
    // period keeps the phase within it (7.5 s lands on 1.5 s).
    struct Step {
        float dt;
        std::int32_t size;
    };
    // The pulse rises to half the pixel size in half the period and falls back. At 0.75 s it is 30
    // x 0.75 / 3 = 7.5, truncated to 7, plus 4 = 11; at 1.5 s it is 15 + 4 = 19. The 7.5 s step
    // starts at phase 1.5 s and ends at 9 s, three whole periods, so the size is 4 again.
    const Step steps[] = {{0.0f, 4}, {1.5f, 19}, {1.5f, 4}, {0.75f, 11}, {0.75f, 19}, {7.5f, 4}, {1.5f, 19}};
    float time = 0.0f;
    for (const Step& step : steps) {
        time += step.dt;
        glow->updateRecursive(step.dt, false);
        EXPECT_EQ(glow->getCurrentSize(), step.size) << "after " << time << " s";
    }
    glow->relayoutRecursive();
    glow->updateRecursive(0.75f, false);
    EXPECT_EQ(glow->getCurrentSize(), 11) << "a relayout restarts the pulse";
}

// Alpha outside (0, 1] becomes 1; a period not above 0 or the switch off
// holds the size at pixel size + 4.
TEST(GlowComponent, SettingsFromTheLayout)
{
    struct Case {
        const char* from;
        const char* to;
        float alpha;
        bool animated;
        std::int32_t sizeAfterStep;
    };
    // After 1.5 s an animated glow is at its peak of 15 + 4 = 19, a still one shows 30 + 4 = 34. A
    // nan fails the range tests and is treated like any other bad value. In the last row half of
    // 2147483647 is 1073741823.5, which a float rounds to 1073741824; plus 4 gives 1073741828.
    const Case cases[] = {
        {"", "", 0.5f, true, 19},
        {"<GlowAlpha>0.5</GlowAlpha>", "<GlowAlpha>1.5</GlowAlpha>", 1.0f, true, 19},
        {"<GlowAlpha>0.5</GlowAlpha>", "<GlowAlpha>0</GlowAlpha>", 1.0f, true, 19},
        {"<GlowAlpha>0.5</GlowAlpha>", "<GlowAlpha>nan</GlowAlpha>", 1.0f, true, 19},
        {"<GlowAlpha>0.5</GlowAlpha>", "", 1.0f, true, 19},
        {"<PeriodSec>3</PeriodSec>", "<PeriodSec>0</PeriodSec>", 0.5f, false, 34},
        {"<PeriodSec>3</PeriodSec>", "<PeriodSec>-2</PeriodSec>", 0.5f, false, 34},
        {"<PeriodSec>3</PeriodSec>", "<PeriodSec>nan</PeriodSec>", 0.5f, false, 34},
        {"<GlowAnimation>true</GlowAnimation>", "<GlowAnimation>false</GlowAnimation>", 0.5f, false, 34},
        {"<PixcelSize>30</PixcelSize>", "<PixcelSize>2147483647</PixcelSize>", 0.5f, true, 1073741828},
    };
    EffectScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        auto glow = scene.glow(effectLayout("glow.gut", c.from, c.to));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getGlowAlpha(), c.alpha);
        EXPECT_EQ(glow->isAnimated(), c.animated);
        runFrame(*glow, 1.5f);
        EXPECT_EQ(glow->getCurrentSize(), c.sizeAfterStep);
    }

    // The largest still size saturates instead of overflowing.
    std::string largest =
        effectLayout("glow.gut", "<PixcelSize>30</PixcelSize>", "<PixcelSize>2147483647</PixcelSize>");
    // 12 is the length of "<PeriodSec>3", so the 3 becomes 0 and the closing tag stays. With the
    // pulse off the whole pixel size counts, and adding 4 to the largest 32-bit value must stop at
    // that value.
    largest.replace(largest.find("<PeriodSec>3"), 12, "<PeriodSec>0");
    auto still = scene.glow(largest);
    ASSERT_NE(still, nullptr);
    runFrame(*still, 1.5f);
    EXPECT_EQ(still->getCurrentSize(), 2147483647);

    auto glow = scene.glow(effectLayout("glow.gut"));
    ASSERT_NE(glow, nullptr);
    // Three different bytes, so a swapped order would show. The effector test below receives the
    // same bytes as red 0, green 128 / 255 and blue 1.
    EXPECT_EQ(glow->getGlowColor(), (tvn::gui::GutColorBytes{0x00, 0x80, 0xFF})) << "low byte first";
    EXPECT_EQ(glow->getPixelSize(), 30);
    EXPECT_EQ(glow->getPeriod(), 3.0f);
}

// Every image of the subtree, in order, the first flagged; then the glow
// over the component's extent.
TEST(GlowComponent, HandsImagesAndGlowToTheEffector)
{
    EffectScene scene;
    auto glow = scene.glow(effectLayout("glow.gut"));
    ASSERT_NE(glow, nullptr);
    auto* icon = glow->findInTreeByKind4(orlet::OlQID("icon"))->asImageNode();
    auto* badge = glow->findInTreeByKind4(orlet::OlQID("badge"))->asImageNode();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(badge, nullptr);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::wrapGlTexture(texture, 77, 40, 30);
    // Just the icon gets a texture. The badge stays without one and must still be handed over,
    // with its own layout size and a null texture.
    icon->setTexture(texture, 40, 30);

    EXPECT_EQ(glow->getEffector(), nullptr) << "made at relayout";
    // 1.5 s is the peak of the pulse, so the request checked below must carry size 19 and not the
    // layout's 30.
    runFrame(*glow, 1.5f);
    orlet::dw::OlGlow* effector = glow->getEffector();
    ASSERT_NE(effector, nullptr);
    EXPECT_FALSE(effector->getLastGlow().has_value()) << "nothing before the draw";
    // Two draws without a relayout in between: if the first image did not start the set again, the
    // second draw would leave four images.
    for (int frame = 0; frame < 2; ++frame) {
        glow->drawRecursive();
        ASSERT_EQ(effector->getImages().size(), 2u) << "a first image starts the set again";
    }

    // A reference into the effector's own list. It is used up before the relayout at the end of
    // the test, where the glow lets go of this effector.
    const std::vector<orlet::dw::OlGlowImage>& images = effector->getImages();
    EXPECT_EQ(images[0].x, icon->getScreenOrigin()[0]);
    EXPECT_EQ(images[0].y, icon->getScreenOrigin()[1]);
    EXPECT_EQ(images[0].width, 40.0f);
    EXPECT_EQ(images[0].height, 30.0f);
    EXPECT_EQ(images[0].texture.get(), texture.get());
    EXPECT_EQ(images[1].x, badge->getScreenOrigin()[0]);
    EXPECT_EQ(images[1].width, 16.0f);
    EXPECT_EQ(images[1].height, 8.0f);
    EXPECT_EQ(images[1].texture.get(), nullptr);
    // Both images sit in one component, so equal origins would mean that the component's position
    // was handed over instead of each node's own.
    EXPECT_EQ(images[1].x - images[0].x, 47.0f) << "the badge's own place";

    ASSERT_TRUE(effector->getLastGlow().has_value());
    const orlet::dw::OlGlowRequest& request = *effector->getLastGlow();
    EXPECT_EQ(request.offsetX, -32.0f);
    EXPECT_EQ(request.offsetY, -31.5f);
    EXPECT_EQ(request.scaleX, 1.0f);
    EXPECT_EQ(request.scaleY, 1.0f);
    EXPECT_EQ(request.width, 200.0f);
    EXPECT_EQ(request.height, 100.0f);
    // The colour arrives as fractions of 255, so 0x80 becomes 128 / 255 and not exactly one half.
    // The alpha is the layout's GlowAlpha, passed on separately from the colour.
    EXPECT_EQ(request.red, 0.0f);
    EXPECT_FLOAT_EQ(request.green, 128.0f / 255.0f);
    EXPECT_EQ(request.blue, 1.0f);
    EXPECT_EQ(request.alpha, 0.5f);
    EXPECT_EQ(request.size, 19);

    // A relayout replaces the effector; the old one is given back.
    orlet::dw::OlRefPtr<orlet::dw::OlGlow> previous(effector);
    // `previous` holds a reference across the relayout. The old effector thus stays alive, so the
    // new one cannot get the same address and the comparison is meaningful. A count of 1
    // afterwards means that the test's own reference is the last one.
    glow->relayoutRecursive();
    EXPECT_NE(glow->getEffector(), effector);
    EXPECT_EQ(previous->getRefCount(), 1);
}

TEST(BlurComponent, HandsItsRectangleInTheOverlayPass)
{
    EffectScene scene;
    auto blur = scene.blur(effectLayout("blur.gut"));
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->getLevel(), 12);
    // A step of 0 s is enough, since the relayout inside runFrame is what makes the effector.
    runFrame(*blur, 0.0f);
    orlet::dw::OlBlur* effector = blur->getEffector();
    ASSERT_NE(effector, nullptr);
    // The draw pass is run first and on its own, so that a request made too early would be seen
    // before the overlay pass makes the expected one.
    blur->drawRecursive();
    EXPECT_FALSE(effector->getLastBlur().has_value()) << "not in the draw pass";
    blur->drawOverlayRecursive();
    ASSERT_TRUE(effector->getLastBlur().has_value());
    const orlet::dw::OlBlurRequest& request = *effector->getLastBlur();
    EXPECT_EQ(request.x, blur->getScreenOrigin()[0]);
    EXPECT_EQ(request.y, blur->getScreenOrigin()[1]);
    EXPECT_EQ(request.width, 120.0f);
    EXPECT_EQ(request.height, 80.0f);
    EXPECT_EQ(request.level, 12);
}

// Without an image node below, neither effect makes an effector nor asks
// for anything.
TEST(GlowComponent, NoImagesNoEffector)
{
    EffectScene scene;
    // The component and the text inside it give both effects a subtree of two levels to search,
    // with no image node at either level.
    const std::string children =
        "<Children><ComponentNode><Name>plain</Name><Children><TextNode><Name>text</Name>"
        "</TextNode></Children></ComponentNode></Children>";
    auto glow = scene.glow("<GlowComponentNode><Name>glow</Name>" + children + "</GlowComponentNode>");
    auto blur = scene.blur("<BlurComponentNode><Name>blur</Name>" + children + "</BlurComponentNode>");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(blur, nullptr);
    // The casts bring the two pointers to one common type, which the braced list needs for its
    // element type to be deduced.
    for (GuiNode* node : {static_cast<GuiNode*>(glow.get()), static_cast<GuiNode*>(blur.get())}) {
        runFrame(*node, 1.5f);
        node->drawRecursive();
        node->drawOverlayRecursive();
    }
    EXPECT_EQ(glow->getEffector(), nullptr);
    EXPECT_EQ(blur->getEffector(), nullptr);
    EXPECT_TRUE(scene.target.batches.empty()) << "nothing drawn either";
}

TEST(NoiseComponent, AssetAndBlendMode)
{
    struct Case {
        const char* func;
        std::uint8_t mode;
    };
    // The names are matched exactly: "add" in lower case ends up as kBlendNone, just like an
    // unknown or an empty name.
    const Case cases[] = {
        {"ADD", NoiseComponentNode::kBlendAdd},     {"DEC", NoiseComponentNode::kBlendDec},
        {"ALPHA", NoiseComponentNode::kBlendAlpha}, {"OVERLAY", NoiseComponentNode::kBlendOverlay},
        {"add", NoiseComponentNode::kBlendNone},    {"MULTIPLY", NoiseComponentNode::kBlendNone},
        {"", NoiseComponentNode::kBlendNone},
    };
    EffectScene scene;
    // The asset must be in the widget before the noises are made, because a noise looks up its
    // label while it loads.
    scene.widget->loadImageAsset(scene.read("<Asset><ChipList/><Label>grain</Label><Path>grain.png</Path></Asset>"),
                                 true);
    ASSERT_NE(scene.widget->findImageAsset(orlet::OlQID("grain")), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        auto noise = scene.noise(effectLayout("noise.gut", "<BlendFunc>OVERLAY</BlendFunc>",
                                              std::string("<BlendFunc>") + c.func + "</BlendFunc>"));
        ASSERT_NE(noise, nullptr);
        EXPECT_EQ(noise->getBlendMode(), c.mode);
        EXPECT_EQ(noise->getBlendValue(), 0.25f);
        EXPECT_EQ(noise->getAsset(), scene.widget->findImageAsset(orlet::OlQID("grain")));
    }
    // Checked before the layout with the unknown label is loaded. The flag belongs to the widget
    // all the noises share, so a single failed lookup sets it.
    EXPECT_FALSE(scene.widget->hasUnresolvedAssets());

    // A label without an asset does not fail the load: the noise is made with a null asset, and
    // the widget notes that something is unresolved.
    auto missing = scene.noise(effectLayout("noise.gut", "<ImageAssetLabel>grain", "<ImageAssetLabel>none"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getAsset(), nullptr);
    EXPECT_TRUE(scene.widget->hasUnresolvedAssets());
}

// Copies keep the settings (the noise finds its asset again in its own
// widget); an effector comes only with the copy's own relayout.
TEST(GlowComponent, CopiesKeepTheirSettings)
{
    EffectScene scene;
    // The period is set to 0 so that the copy has to carry an unusual value and the switched-off
    // animation that follows from it, rather than the fixture's 3 s.
    auto glow = scene.glow(effectLayout("glow.gut", "<PeriodSec>3</PeriodSec>", "<PeriodSec>0</PeriodSec>"));
    auto blur = scene.blur(effectLayout("blur.gut"));
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(blur, nullptr);
    // This gives the source an effector. Without it the null effector of the copy would prove
    // nothing, as both would have none.
    glow->relayoutRecursive();
    std::unique_ptr<GuiNode> glowCopy(glow->clone(nullptr));
    std::unique_ptr<GuiNode> blurCopy(blur->clone(nullptr));
    const GlowComponentNode* glowClone = glowCopy->asGlowComponent();
    const BlurComponentNode* blurClone = blurCopy->asBlurComponent();
    ASSERT_NE(glowClone, nullptr);
    ASSERT_NE(blurClone, nullptr);
    EXPECT_EQ(glowClone->getGlowColor(), glow->getGlowColor());
    EXPECT_EQ(glowClone->getGlowAlpha(), 0.5f);
    EXPECT_EQ(glowClone->getPixelSize(), 30);
    EXPECT_EQ(glowClone->getPeriod(), 0.0f);
    EXPECT_FALSE(glowClone->isAnimated());
    EXPECT_EQ(glowClone->getEffector(), nullptr);
    EXPECT_EQ(blurClone->getLevel(), 12);

    // The asset arrives after the noise was loaded: the copy finds it.
    auto noise = scene.noise(effectLayout("noise.gut"));
    ASSERT_NE(noise, nullptr);
    // The source found no asset, so a copy that took over its pointer would hold null as well. The
    // pointer checked on the copy must come from a new lookup by label.
    EXPECT_EQ(noise->getAsset(), nullptr);
    // The order is what counts: after the noise is loaded and before it is cloned. Loaded earlier,
    // the source would have the asset itself.
    scene.widget->loadImageAsset(scene.read("<Asset><ChipList/><Label>grain</Label><Path>grain.png</Path></Asset>"),
                                 true);
    std::unique_ptr<GuiNode> noiseCopy(noise->clone(nullptr));
    const NoiseComponentNode* noiseClone = noiseCopy->asNoiseComponent();
    ASSERT_NE(noiseClone, nullptr);
    EXPECT_EQ(noiseClone->getBlendMode(), NoiseComponentNode::kBlendOverlay);
    EXPECT_EQ(noiseClone->getBlendValue(), 0.25f);
    EXPECT_EQ(noiseClone->getAssetLabel(), orlet::OlQID("grain"));
    EXPECT_EQ(noiseClone->getAsset(), scene.widget->findImageAsset(orlet::OlQID("grain")));
    // The comparison above would also hold if both sides were null, so the asset is checked for
    // being there at all.
    EXPECT_NE(noiseClone->getAsset(), nullptr);
}

} // namespace effects_test
} // namespace dravel::test
