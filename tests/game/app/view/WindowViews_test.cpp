// The windows' views: stick input in a choice list becomes the pad's up and
// down with the analog values in hundredths.
#include "game/app/view/WindowViews.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameViewsFixture.h"
#include "dravel/fw/input/Input.h"

namespace dravel::test::windowviews {
namespace {

namespace view = mirel::app::view;
using view::SelectView;
using InputValue = view::ViewBase::InputValue;
using fw::input::Input;

using gameviews::DefaultActions;

constexpr std::uint32_t kPadUp = 0x1;   // action 0
constexpr std::uint32_t kPadDown = 0x4; // action 2
// These must match the stick masks in the action table that translateStick consults; entry 20 is
// the one for right stick up.
constexpr std::uint32_t kStickLUp = 0x400000;
constexpr std::uint32_t kStickLDown = 0x800000;
constexpr std::uint32_t kStickRUp = 0x4000000;
constexpr std::uint32_t kStickRDown = 0x8000000;

TEST(SelectView, StickTranslatedToPad)
{
    const DefaultActions actions;
    struct Case {
        const char* name;
        std::uint32_t trigger;
        std::uint32_t addedTrigger;
    };
    // One pad direction is added at most. With right down and left up, 0x8400000 gains only 0x4,
    // because the right stick is looked at first; on a single stick up is looked at before down.
    const std::vector<Case> cases = {
        {"right stick up", kStickRUp, kPadUp},
        {"right stick down", kStickRDown, kPadDown},
        {"left stick up", kStickLUp, kPadUp},
        {"left stick down", kStickLDown, kPadDown},
        {"right stick wins over left", kStickRDown | kStickLUp, kPadDown},
        {"up wins over down on one stick", kStickRUp | kStickRDown, kPadUp},
        {"no stick", 0x2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputValue value;
        value.mask1 = c.trigger;
        value.mask2 = c.trigger;
        // The release and repeat values share no bit with kPadUp or kPadDown, so a bit added to
        // the wrong mask shows.
        value.mask3 = 0x10;
        value.mask4 = 0x100;
        const InputValue translated = SelectView::translateStick(value);
        EXPECT_EQ(translated.mask2, c.trigger | c.addedTrigger);
        EXPECT_EQ(translated.mask4, 0x100u | c.addedTrigger) << "the repeat bits gain the same";
        EXPECT_EQ(translated.mask1, c.trigger) << "held bits stay";
        EXPECT_EQ(translated.mask3, 0x10u);
    }

    // The fraction is cut toward zero before the division by 100: 250.9 becomes 250 and then 2.5.
    // The negative value tells cutting from rounding down, as -99.5 gives -0.99 and not -1.0.
    InputValue analog;
    analog.value1 = 250.9f;
    analog.value2 = -99.5f;
    analog.value3 = 100.0f;
    analog.value4 = 0.4f;
    const InputValue scaled = SelectView::translateStick(analog);
    EXPECT_FLOAT_EQ(scaled.value1, 2.5f);
    EXPECT_FLOAT_EQ(scaled.value2, -0.99f);
    EXPECT_FLOAT_EQ(scaled.value3, 1.0f);
    EXPECT_FLOAT_EQ(scaled.value4, 0.0f);
}

TEST(SelectView, StickNeedsTheTablesEntry)
{
    const DefaultActions actions;
    // Only the value is set, so the entry still names the stick's mask but has no code to go with
    // it.
    fw::input::KeyAction noCode;
    noCode.value = static_cast<std::int32_t>(kStickRUp);
    // A copy and not a reference, because the next statement overwrites this entry.
    const fw::input::KeyAction kept = Input::getInstance()->ownActionTable()[20];
    // Fatal on failure, since with the old entry still in place the check below would test
    // nothing.
    ASSERT_TRUE(Input::getInstance()->setOwnAction(20, noCode));
    InputValue value;
    value.mask2 = kStickRUp;
    EXPECT_EQ(SelectView::translateStick(value).mask2, kStickRUp) << "an entry without a code moves nothing";
    // The Input instance is shared by the whole process, so later tests would otherwise lose right
    // stick up.
    Input::getInstance()->setOwnAction(20, kept);
}

} // namespace
} // namespace dravel::test::windowviews
