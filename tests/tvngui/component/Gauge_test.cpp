// The gauge: its fronts as layouts name them and how each is resized, the
// fraction rules, listeners, the timed effect, copying and its property
// table. The image front that is cut needs an asset with a size, so that
// case is in GaugeImageFront_test.cpp, with a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ButtonTestSupport.h"
#include "CapturingSink.h"
#include "GaugeTestSupport.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "../../../tvngui/src/component/GaugeComponentNodeData.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/src/node/NineGridNode.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test::gauge {
namespace {

using tvn::gui::GaugeComponentNode;
using tvn::gui::GuiNode;

// A gauge over a plain nine-grid "bar" (no borders, 100 wide), with
// `properties` after FrontName.
std::string plainGauge(const std::string& properties)
{
    // `properties` goes behind FrontName because the loader reads in order: a DefaultMin placed
    // before FrontName is not read, as DefaultsTakeEffectThroughReset shows. With a full width of
    // 100 and no borders, the bar's width is simply the fraction times 100.
    return "<GaugeComponentNode xmlns:xsi=\"x\"><Name>g</Name><Children><NineGridNode><Name>bar</Name>"
           "<Size><W>100</W><H>8</H></Size></NineGridNode></Children><FrontName>bar</FrontName>" +
           properties + "</GaugeComponentNode>";
}

// (t, B(t)) rows of the checked-in BounceOut table.
std::vector<std::pair<float, float>> bounceTable()
{
    std::istringstream in(gaugeFixture("gauge_bounce_out.txt"));
    std::vector<std::pair<float, float>> rows;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and lines starting with '#' carry no row. Without the skip they would be
        // stored as (0, 0) and break both the row count and the pairing of rows with steps.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        // Both start at 0 so that a line with a missing column gives a defined value instead of an
        // indeterminate one.
        float t = 0.0f;
        float eased = 0.0f;
        fields >> t >> eased;
        rows.emplace_back(t, eased);
    }
    return rows;
}

TEST(GaugeEffect, BounceOutTable)
{
    ComponentScene scene;
    auto gauge = makeGauge(scene, plainGauge(""));
    ASSERT_NE(gauge, nullptr);
    GaugeRecorder recorder;
    gauge->addListener(&recorder);

    // The range is still 0 to 1, so value 0.5 is also target fraction 0.5. Easing 9 is the curve
    // the table holds, and the duration of 1 s matches ten steps of 0.1 s.
    gauge->setValueAnimated(0.5f, 1.0f, 9);
    EXPECT_EQ(gauge->getFraction(), 0.0f) << "nothing moves before the next frame";
    EXPECT_TRUE(recorder.calls.empty());

    const auto table = bounceTable();
    // The row count must equal the number of 0.1 s steps in the effect. With fewer rows the loop
    // would stop before the end, and the exact landing checked in its last pass would not happen.
    ASSERT_EQ(table.size(), 10u);
    for (std::size_t step = 0; step < table.size(); ++step) {
        gauge->onPreUpdate(0.1f);
        SCOPED_TRACE("t = " + std::to_string(table[step].first));
        // Ten float steps of 0.1 pass 1.0 a little: the last lands exactly.
        if (step + 1 < table.size()) {
            // The effect runs from 0 to 0.5, so the fraction at each step is 0 + 0.5 x B(t). The
            // tolerance absorbs the rounding of the summed 0.1 steps and of the table's printed
            // digits.
            EXPECT_NEAR(gauge->getFraction(), 0.5f * table[step].second, 2e-6f);
        } else {
            EXPECT_EQ(gauge->getFraction(), 0.5f);
            EXPECT_FALSE(gauge->isEffectRunning());
        }
        // An ASSERT, since the next two lines call back(), which is undefined on an empty vector.
        ASSERT_EQ(recorder.calls.size(), step + 1) << "told at every step";
        EXPECT_EQ(recorder.calls.back().node, gauge.get());
        EXPECT_EQ(recorder.calls.back().value, gauge->getValue());
    }
    // An eleventh step after the end must neither move the fraction nor call the listener again,
    // so the call count stays at the table's ten.
    gauge->onPreUpdate(0.1f);
    EXPECT_EQ(recorder.calls.size(), table.size()) << "the effect has ended";
    EXPECT_EQ(gauge->getFraction(), 0.5f);
}

TEST(GaugeEffect, ImmediateCasesAndRestart)
{
    struct Case {
        const char* name;
        float min, max;
        float value, seconds;
        std::int32_t easing;
        float fraction;
    };
    // The expected fraction is (value - min) / (max - min), reached without a frame step. The last
    // row has no width to divide by, so its fraction is 0 although the value lies on both ends.
    const Case cases[] = {
        {"no duration", 0.0f, 1.0f, 0.5f, 0.0f, 9, 0.5f},
        {"negative duration", 0.0f, 1.0f, 0.25f, -1.0f, 1, 0.25f},
        {"easing None", 0.0f, 1.0f, 0.75f, 1.0f, 0, 0.75f},
        {"degenerate range", 3.0f, 3.0f, 3.0f, 1.0f, 1, 0.0f},
    };
    ComponentScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gauge = makeGauge(scene, plainGauge(""));
        gauge->setRange(c.min, c.max);
        // 0.9 differs from the expected result of each case, so a call that did nothing would be
        // noticed.
        gauge->setFraction(0.9f);
        gauge->setValueAnimated(c.value, c.seconds, c.easing);
        EXPECT_FALSE(gauge->isEffectRunning());
        EXPECT_EQ(gauge->getFraction(), c.fraction);
    }

    // A new effect starts from where the running one stands; a direct set
    // during an effect is overwritten by its next step.
    auto gauge = makeGauge(scene, plainGauge("<DefaultEffectTime>1</DefaultEffectTime>"
                                             "<DefaultEffectType>Linear</DefaultEffectType>"));
    // The default time and easing of the layout apply here: Linear over 1 s from 0 to 1, so half a
    // second later the fraction is 0.5.
    gauge->setFractionAnimatedDefault(1.0f);
    gauge->onPreUpdate(0.5f);
    EXPECT_FLOAT_EQ(gauge->getFraction(), 0.5f);
    // The restart takes 0.5 as its start and runs to 0 over a fresh second. After 0.5 s it stands
    // at 0.5 x (1 - 0.5) = 0.25.
    gauge->setFractionAnimated(0.0f, 1.0f, 1);
    gauge->onPreUpdate(0.5f);
    EXPECT_FLOAT_EQ(gauge->getFraction(), 0.25f);
    // The running effect keeps its own start and elapsed time, so 0.9 does not enter the next
    // step: at 0.75 s the result is 0.5 x (1 - 0.75) = 0.125.
    gauge->setFraction(0.9f);
    gauge->onPreUpdate(0.25f);
    EXPECT_FLOAT_EQ(gauge->getFraction(), 0.125f);
}

TEST(NineGridGauge, Width111)
{
    ComponentScene scene;
    auto gauge = makeGauge(scene, gaugeFixture("gauge_nine_grid.gut"));
    ASSERT_NE(gauge, nullptr);
    tvn::gui::NineGridNode* bar = gauge->getNineGridFront();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), orlet::OlQID("bar"));
    // makeGauge has laid the gauge out, and the full width is taken there. Later widths are
    // computed from this 200, not from the bar's current size.
    EXPECT_EQ(gauge->getFullWidth(), 200.0f);

    gauge->setFraction(0.5f);
    EXPECT_EQ(bar->getSize()[0], 111.0f) << "10 + 12 + (200 - 22) x 0.5";
    EXPECT_EQ(bar->getSize()[1], 20.0f);
    // The formula for partly filled bars would leave 10 + 12 = 22 at fraction 0, so the empty
    // gauge is a case of its own. At 1 the formula gives 22 + 178 = 200 again.
    gauge->setFraction(0.0f);
    EXPECT_EQ(bar->getSize()[0], 0.0f) << "empty, not the borders alone";
    gauge->setFraction(1.0f);
    EXPECT_EQ(bar->getSize()[0], 200.0f);
    // setFraction has no lower bound, so the width has to be guarded separately: the formula would
    // give 22 - 89 = -67, and the bar gets 0 as for an empty gauge.
    gauge->setFraction(-0.5f);
    EXPECT_EQ(bar->getSize()[0], 0.0f);
}

TEST(GaugeLayout, FrontKindsAndUseMask)
{
    ComponentScene scene;
    // Kept as text because the same layout is loaded twice, once as it is and once with the mask
    // switch removed.
    const std::string masked = gaugeFixture("gauge_masked.gut");

    // With the mask the component is narrowed and cuts the full-size
    // nine-grid inside it.
    auto withMask = makeGauge(scene, masked);
    ASSERT_NE(withMask, nullptr);
    tvn::gui::ComponentNode* clip = withMask->getComponentFront();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(withMask->isUseMask());
    EXPECT_TRUE(clip->hasChildMask());
    // The component front and the nine-grid front are alternatives here: with the mask the
    // nine-grid inside must not be registered, or it would be narrowed as well.
    EXPECT_EQ(withMask->getNineGridFront(), nullptr);
    withMask->setFraction(0.5f);
    // 300 x 0.5 = 150 goes to the clipping component alone. The fill inside keeps its 300, so its
    // right half is cut off instead of the whole being squeezed.
    EXPECT_EQ(clip->getSize()[0], 150.0f);
    EXPECT_EQ(clip->findChildByKey(orlet::OlQID("fill"))->getSize()[0], 300.0f);

    // Without it the component's last nine-grid child is narrowed itself.
    std::string plain = masked;
    // 27 is the length of the tag text: 11 for the opening tag, 4 for "true" and 12 for the
    // closing tag. If the fixture loses this exact text, find returns npos and replace throws
    // std::out_of_range.
    plain.replace(plain.find("<IsUseMask>true</IsUseMask>"), 27, "");
    auto withoutMask = makeGauge(scene, plain);
    ASSERT_NE(withoutMask, nullptr);
    EXPECT_EQ(withoutMask->getComponentFront(), nullptr);
    ASSERT_NE(withoutMask->getNineGridFront(), nullptr);
    EXPECT_EQ(withoutMask->getNineGridFront()->getName(), orlet::OlQID("fill"));
    withoutMask->setFraction(0.5f);
    // The roles are reversed compared with the masked gauge: now the fill shrinks to 150 and the
    // component around it stays at 300.
    EXPECT_EQ(withoutMask->getNineGridFront()->getSize()[0], 150.0f);
    EXPECT_EQ(withoutMask->findChildByKey(orlet::OlQID("clip"))->getSize()[0], 300.0f);

    // A circular image only gets the ratio.
    auto ring = makeGauge(scene, gaugeFixture("gauge_circle.gut"));
    ASSERT_NE(ring, nullptr);
    tvn::gui::ImageNode* dial = ring->getImageFront();
    ASSERT_NE(dial, nullptr);
    EXPECT_TRUE(dial->isRadial());
    EXPECT_TRUE(dial->isFlipV());
    EXPECT_FALSE(dial->isFlipH());
    // The width must stay at 64 after this call. A circular front shows its fraction through the
    // radial ratio, and cutting its rectangle too would shorten it twice.
    ring->setFraction(0.25f);
    EXPECT_EQ(dial->getRadialRatio(), 0.25f);
    EXPECT_EQ(dial->getSize()[0], 64.0f);
}

TEST(GaugeLayout, DefaultsTakeEffectThroughReset)
{
    ComponentScene scene;
    auto gauge = makeGauge(scene, gaugeFixture("gauge_nine_grid.gut"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getMin(), 0.0f);
    EXPECT_EQ(gauge->getMax(), 1.0f);
    EXPECT_EQ(gauge->getFraction(), 0.0f) << "loading applies no default";
    EXPECT_EQ(gauge->getDefaultMin(), 0.0f) << "DefaultMin before FrontName is not read";
    EXPECT_EQ(gauge->getEffectTime(), 0.25f);
    EXPECT_EQ(gauge->getEffectType(), 9);
    // Until this call the range is 0 to 1. reset() brings in the layout's defaults, range 0 to 50
    // and value 30, and sets them at once: 30 / 50 = 0.6 is readable without a frame step.
    gauge->reset();
    EXPECT_EQ(gauge->getMax(), 50.0f);
    EXPECT_FLOAT_EQ(gauge->getFraction(), 0.6f);
    EXPECT_FLOAT_EQ(gauge->getValue(), 30.0f);

    // Bad values a layout may hold.
    auto equal = makeGauge(scene, plainGauge("<DefaultMin>5</DefaultMin><DefaultMax>5</DefaultMax>"
                                             "<DefaultValue>5</DefaultValue><DefaultEffectType>Linear"
                                             "</DefaultEffectType>"));
    equal->reset();
    // The range 5 to 5 has no width, so even an animated set has nowhere to move: no effect
    // starts, and both the fraction and the front's width are 0.
    equal->setValueAnimatedDefault(7.0f);
    EXPECT_FALSE(equal->isEffectRunning());
    EXPECT_EQ(equal->getFraction(), 0.0f);
    EXPECT_EQ(equal->getNineGridFront()->getSize()[0], 0.0f);

    auto negative = makeGauge(scene, plainGauge("<DefaultEffectTime>-2</DefaultEffectTime>"
                                                "<DefaultEffectType>CircleIn</DefaultEffectType>"));
    // With a positive time the fraction would still be 0 here, before the first frame. Reading 0.5
    // right after the call shows that the negative time skipped the effect.
    negative->setValueAnimatedDefault(0.5f);
    EXPECT_FALSE(negative->isEffectRunning()) << "set at once";
    EXPECT_EQ(negative->getFraction(), 0.5f);
}

TEST(GaugeValue, FractionRules)
{
    struct Case {
        const char* name;
        float min, max;
        bool byValue;
        float argument;
        float fraction, value;
    };
    // A value is clamped into the range and turned into a fraction, (30 - 20) / (60 - 20) = 0.25,
    // and getValue goes back by min + fraction x (max - min). Reversed, equal or nearly equal ends
    // give fraction 0, hence value min. A fraction set directly is capped at 1 above but not
    // below: -0.5 reads back as -50.
    const Case cases[] = {
        {"value above the range", 0.0f, 100.0f, true, 150.0f, 1.0f, 100.0f},
        {"value below the range", 0.0f, 100.0f, true, -5.0f, 0.0f, 0.0f},
        {"value inside", 20.0f, 60.0f, true, 30.0f, 0.25f, 30.0f},
        {"equal ends", 10.0f, 10.0f, true, 10.0f, 0.0f, 10.0f},
        {"reversed range", 10.0f, 0.0f, true, 5.0f, 0.0f, 10.0f},
        {"range 0.00001 wide", 0.0f, 0.00001f, true, 0.00001f, 0.0f, 0.0f},
        {"fraction capped at 1", 0.0f, 100.0f, false, 1.5f, 1.0f, 100.0f},
        {"no lower bound", 0.0f, 100.0f, false, -0.5f, -0.5f, -50.0f},
    };
    ComponentScene scene;
    // One gauge serves all the cases. setRange keeps the old fraction, so each case has to set its
    // own value or fraction before the checks.
    auto gauge = makeGauge(scene, plainGauge(""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gauge->setRange(c.min, c.max);
        if (c.byValue) {
            gauge->setValue(c.argument);
        } else {
            gauge->setFraction(c.argument);
        }
        EXPECT_FLOAT_EQ(gauge->getFraction(), c.fraction);
        EXPECT_FLOAT_EQ(gauge->getValue(), c.value);
    }
    // setRange leaves the fraction and the front alone.
    gauge->setRange(0.0f, 1.0f);
    gauge->setFraction(0.5f);
    // The front stays at 100 x 0.5 = 50 wide because it follows the fraction. What the fraction
    // stands for has changed: the same half now means value 5 instead of 0.5.
    gauge->setRange(0.0f, 10.0f);
    EXPECT_EQ(gauge->getFraction(), 0.5f);
    EXPECT_EQ(gauge->getNineGridFront()->getSize()[0], 50.0f);
}

TEST(GaugeValue, ListenersToldOnChangeOrWhileLocked)
{
    ComponentScene scene;
    auto gauge = makeGauge(scene, plainGauge(""));
    GaugeRecorder first;
    GaugeRecorder second;
    // `first` is added twice, with `second` in between. The later removeListener must therefore
    // take it out with a single call.
    gauge->addListener(&first);
    gauge->addListener(&second);
    gauge->addListener(&first);

    gauge->setValue(0.5f);
    ASSERT_EQ(first.calls.size(), 1u) << "held once";
    EXPECT_EQ(first.calls[0].value, 0.5f);
    EXPECT_EQ(second.calls.size(), 1u);
    gauge->setValue(0.5f);
    EXPECT_EQ(first.calls.size(), 1u) << "unchanged: nobody is told";

    // The mode belongs to the manager, not to this gauge, so it is switched off again before the
    // next set.
    scene.manager->setFixedSetupMode(true);
    gauge->setValue(0.5f);
    EXPECT_EQ(first.calls.size(), 2u) << "locked: told even when unchanged";
    scene.manager->setFixedSetupMode(false);

    gauge->removeListener(&first);
    gauge->setValue(0.25f);
    EXPECT_EQ(first.calls.size(), 2u);
    // The three calls are the first 0.5, the repeated 0.5 while locked, and 0.25. The unlocked
    // repeat of 0.5 in between told nobody.
    EXPECT_EQ(second.calls.size(), 3u);
}

TEST(GaugeFront, SetFrontSwapsAndHides)
{
    ComponentScene scene;
    std::string plain = gaugeFixture("gauge_masked.gut");
    plain.replace(plain.find("<IsUseMask>true</IsUseMask>"), 27, "");
    auto gauge = makeGauge(scene, plain);
    ASSERT_NE(gauge, nullptr);
    tvn::gui::NineGridNode* fill = gauge->getNineGridFront();
    ASSERT_NE(fill, nullptr);
    // Set before any swap, so that the new front further down has a fraction other than 0 to take
    // over.
    gauge->setFraction(0.5f);

    // An unknown name and the name of the present front are both without effect: the front keeps
    // its node and is not hidden.
    gauge->setFront(orlet::OlQID("nothing"));
    gauge->setFront(orlet::OlQID("fill"));
    EXPECT_EQ(gauge->getNineGridFront(), fill);
    // An image becomes the image front; the nine-grid still comes first.
    gauge->setFront(orlet::OlQID("shine"));
    ASSERT_NE(gauge->getImageFront(), nullptr);
    EXPECT_EQ(gauge->getImageFront()->getName(), orlet::OlQID("shine"));
    EXPECT_EQ(gauge->getNineGridFront(), fill);
    // The image and the nine-grid are held separately, so setting the image replaces nothing and
    // hides nothing.
    EXPECT_TRUE(fill->isVisibleIgnoringParent());

    gauge->setFront(orlet::OlQID("first"));
    tvn::gui::NineGridNode* first = gauge->getNineGridFront();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), orlet::OlQID("first"));
    EXPECT_FALSE(fill->isVisibleIgnoringParent()) << "the replaced front is hidden";
    EXPECT_TRUE(first->isVisibleIgnoringParent());
    // No setFraction follows the swap. The new front gets its width from the stored fraction of
    // 0.5, so a gauge does not show a full bar until its next change.
    EXPECT_EQ(first->getSize()[0], 150.0f) << "resized at once";

    gauge->setFront(orlet::OlQID("gauge"));
    EXPECT_EQ(gauge->getComponentFront(), nullptr) << "the gauge is never its own front";
}

TEST(GaugeFront, EnablingPlaysItsLook)
{
    ComponentScene scene;
    // The state time line is passed as a property of the gauge and gives it the two labels checked
    // below, "disable" for the disabled look and "off" for the enabled one.
    auto gauge = makeGauge(scene, plainGauge(button::stateTimeLine({{"off", 1, 1, 1}, {"disable", 0.5f, 0.5f, 0.5f}})));
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->getTimeLine(), nullptr);
    tvn::gui::IGuiGaugeComponent* face = gauge->asGaugeFace();
    face->setEnabled(false);
    EXPECT_EQ(gauge->getTimeLine()->getCurrentLabel(), orlet::OlQID("disable"));
    EXPECT_FALSE(gauge->isEnabled());
    face->setEnabled(true);
    EXPECT_EQ(gauge->getTimeLine()->getCurrentLabel(), orlet::OlQID("off"));
    EXPECT_TRUE(gauge->isEnabled());
}

TEST(GaugeCopy, RangeRuleAndFronts)
{
    ComponentScene scene;
    auto source = makeGauge(scene, gaugeFixture("gauge_nine_grid.gut"));
    ASSERT_NE(source, nullptr);
    // A fraction other than 0 is needed here, or the later check that the copy starts at 0 could
    // not tell a copied fraction from a fresh one.
    source->setFraction(0.75f);

    // Still on 0 to 1: the copy takes the default range.
    std::unique_ptr<GuiNode> fresh(source->clone(nullptr));
    GaugeComponentNode* copy = fresh->asGaugeComponent();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMin(), 0.0f);
    // The source itself still has max 1, since reset() was not called on it. The 50 is the
    // layout's default maximum, so a copy of an untouched gauge comes up with its defaults in
    // place.
    EXPECT_EQ(copy->getMax(), 50.0f);
    EXPECT_EQ(copy->getFraction(), 0.0f) << "the fraction is not copied";
    EXPECT_EQ(copy->getEffectType(), 9);
    ASSERT_NE(copy->getNineGridFront(), nullptr);
    // The front pointer must be looked up again among the copy's children. Taken over as it is, it
    // would make the copy resize the source's bar and would dangle once the source is gone.
    EXPECT_NE(copy->getNineGridFront(), source->getNineGridFront()) << "its own child, found by name";
    EXPECT_EQ(copy->getNineGridFront()->getName(), orlet::OlQID("bar"));

    // Any other range is the source's.
    source->setRange(2.0f, 3.0f);
    // 2 to 3 differs from the initial 0 to 1, so it counts as set on purpose and wins over the
    // default range.
    std::unique_ptr<GuiNode> ranged(source->clone(nullptr));
    EXPECT_EQ(ranged->asGaugeComponent()->getMin(), 2.0f);
    EXPECT_EQ(ranged->asGaugeComponent()->getMax(), 3.0f);

    auto masked = makeGauge(scene, gaugeFixture("gauge_masked.gut"));
    std::unique_ptr<GuiNode> maskedCopy(masked->clone(nullptr));
    GaugeComponentNode* copied = maskedCopy->asGaugeComponent();
    EXPECT_TRUE(copied->isUseMask());
    ASSERT_NE(copied->getComponentFront(), nullptr);
    EXPECT_TRUE(copied->getComponentFront()->hasChildMask());
    EXPECT_EQ(copied->getNineGridFront(), nullptr) << "a front the source lacks is cleared";
}

TEST(GaugePropertyTable, DuplicateKeyIsLogged)
{
    using Data = tvn::gui::GaugeComponentNodeData;
    const auto keep = [](tvn::gui::GaugeProperty&, const tvn::gui::GutElement&) { return true; };
    // Three entries with two different keys: the second FrontName is reported and not counted,
    // which leaves a size of 2. The handlers just fill the entries, as no layout is read with this
    // table.
    const Data::Entry entries[] = {{"FrontName", keep}, {"IsUseMask", keep}, {"FrontName", keep}};
    // The sink has to exist before the table, because the duplicate is logged from the table's
    // constructor.
    CapturingSink log;
    const Data table(entries);
    EXPECT_EQ(table.size(), 2u);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "GaugeComponentNode key already exits [FrontName]\n") << "no prefix";
    log.clear();
    // The built-in table has 11 keys and logs nothing, so none of them is a duplicate. Adding or
    // removing a gauge property changes this number.
    EXPECT_EQ(Data().size(), 11u);
    EXPECT_TRUE(log.texts().empty());
}

} // namespace
} // namespace dravel::test::gauge
