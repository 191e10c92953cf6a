// A button's state looks as the screen shows them: a 32 x 32 button whose
// image child shows the four-colour fixture picture, while the state labels
// of the button's timeline multiply it by a colour of their own. Drawn idle,
// pressed, released (the click) and after "on_start" ended, side by side,
// and compared with a golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "../node/ImageDrawFixture.h"
#include "../touch/ScriptedTouchDriver.h"
#include "ButtonTestSupport.h"
#include "DrawTestFixture.h"
#include "Fixtures.h"
#include "ImageCompare.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"
#include "tvn/gui/ImageAsset.h"

// A named namespace: names here stay apart from those of the other tests
// built in the same unit.
namespace button_looks_test {

using dravel::test::RgbaImage;
using dravel::test::image_node::asset;
using dravel::test::image_node::chip;
using dravel::test::image_node::Layout;

constexpr std::uint32_t kBackground = 0xFF404040u;
constexpr int kPanels = 4;

class ButtonLooks : public dravel::test::image_node::ImageDrawFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // image_node.png: four 16 x 16 quadrants (red, green / blue, yellow).
        loadWidget(asset("quad", "image_node.png", chip(0, 0, 32, 32)));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(widget_->findImageAsset(orlet::OlQID("quad"))->hasTexture());
    }

    RgbaImage draw(tvn::gui::GuiNode& node)
    {
        orlet::dw::OlDwApi::clear(kBackground);
        node.updateRecursive(0.0f, false);
        node.drawRecursive();
        orlet::dw::OlDwQueue::getInstance().flushExplicit();
        return readPixels();
    }

    static void place(RgbaImage& composite, const RgbaImage& panel, int index)
    {
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* row = panel.at(0, y);
            std::copy(row, row + kWidth * 4, composite.pixels.begin() + (y * composite.width + index * kWidth) * 4);
        }
    }
};

TEST_F(ButtonLooks, StateColours)
{
    const std::string size = "<Size><W>32</W><H>32</H></Size>";
    const Layout layout("<ButtonComponentNode xmlns:xsi=\"x\"><Name>B</Name>" + size +
                        "<Children><ImageNode><Name>picture</Name>" + size +
                        "<ImageAssetLabel>quad</ImageAssetLabel></ImageNode><CollisionNode><Name>hit</Name>" + size +
                        "</CollisionNode></Children><TextName>none</TextName><CollisionName>hit</CollisionName>" +
                        dravel::test::button::allStateTimeLine() + "</ButtonComponentNode>");
    tvn::gui::ButtonComponentNode button(widget_.get(), nullptr);
    button.loadLayout(layout.root());
    button.relayoutRecursive();
    ASSERT_NE(button.getCollisionNode(), nullptr);

    RgbaImage composite{kWidth * kPanels, kHeight, {}};
    composite.pixels.resize(static_cast<std::size_t>(composite.width) * composite.height * 4);
    place(composite, draw(button), 0);
    dravel::test::ScriptedTouchDriver driver(*button.getCollisionNode());
    // Held for a frame: the draw's own update then finds the touch as the
    // touch manager leaves it after the press frame (no longer Began).
    driver.press();
    driver.hold(dravel::test::ScriptedTouchDriver::kStep);
    place(composite, draw(button), 1);
    driver.release();
    place(composite, draw(button), 2);
    button.advanceTimeLineRecursive(dravel::test::button::kLookSeconds + 0.1f, true);
    button.advanceTimeLineRecursive(0.0f, true);
    place(composite, draw(button), 3);

    const auto rgb = [&](int panel, int x, int y) {
        const std::uint8_t* p = composite.at(panel * kWidth + x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    using Rgb = std::array<int, 3>;
    EXPECT_EQ(rgb(0, 4, 4), (Rgb{255, 0, 0})) << "idle: \"off\" multiplies by white";
    EXPECT_EQ(rgb(1, 4, 4), (Rgb{0, 0, 0})) << "pressed: \"down_start\" keeps blue only";
    EXPECT_EQ(rgb(1, 4, 20), (Rgb{0, 0, 255}));
    EXPECT_EQ(rgb(2, 20, 4), (Rgb{0, 255, 0})) << "clicked: \"on_start\" keeps green only";
    EXPECT_EQ(rgb(2, 20, 20), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgb(2, 4, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb(3, 4, 4), (Rgb{255, 0, 0})) << "\"off\" again once \"on_start\" ended";
    EXPECT_TRUE(dravel::test::matchesGolden(composite, "gui_button_state_colours.ppm", 1));
}

} // namespace button_looks_test
