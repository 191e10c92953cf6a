// The slideshow: its order, the pictures' texture names and refused paths,
// and a slide's cycle of holding, moving out and moving in.
#include "fw/menu/Slideshow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dravel/fw/menu/MenuApi.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::menu {
namespace {

TEST(Slideshow, OrderNamesAndPaths)
{
    // Comparing a sorted copy shows that each index from 0 to 4 occurs exactly once, without tying
    // the test to the order that this seed gives.
    std::vector<std::int32_t> order = slideshow::shuffledOrder(5, 12345u);
    std::vector<std::int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{0, 1, 2, 3, 4})) << "a permutation";
    EXPECT_EQ(slideshow::shuffledOrder(1, 7u), std::vector<std::int32_t>{0});

    // The name starts after the last slash and ends at the last dot behind it:
    // "patch/pics/a.b.png" gives "a.b.png", then "a.b". The dot in "dir.x/file" belongs to the
    // folder and cuts nothing.
    const std::pair<const char*, const char*> names[] = {
        {"patch/pics/a.b.png", "a.b"}, {"plain", "plain"}, {"dir.x/file", "file"}, {"x.png", "x"}};
    for (const auto& [path, name] : names) {
        EXPECT_EQ(slideshow::baseName(path), name) << path;
    }
    // Two dots are refused only as a whole path part, so "a..b.png" passes. The length of 7 keeps
    // the zero byte inside the last string, which would otherwise end after "a".
    const std::pair<std::string, bool> paths[] = {
        {"pics/a.png", true}, {"/etc/passwd", false}, {"pics/../../a.png", false},
        {"..", false},        {"a..b.png", true},     {std::string("a\0b.png", 7), false},
    };
    for (const auto& [path, allowed] : paths) {
        EXPECT_EQ(slideshow::pictureAllowed(path), allowed) << path;
    }
}

TEST(Slideshow, OneSlideHoldsThenCycles)
{
    // The phase and the time are kept here and passed to each step. With a hold of 1.0 and a move
    // of 0.5, the 5.0 covered by 50 frames give two full cycles and no third MoveOut.
    std::int32_t phase = -1;
    float time = 0.0f;
    std::vector<slideshow::Step> steps;
    for (int frame = 0; frame < 50; ++frame) {
        time += 0.1f;
        if (const slideshow::Step step = slideshow::stepPhase(phase, time, 1.0f, 0.5f); step != slideshow::Step::None) {
            steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, (std::vector<slideshow::Step>{slideshow::Step::MoveOut, slideshow::Step::NextSlide,
                                                   slideshow::Step::MoveIn, slideshow::Step::MoveOut,
                                                   slideshow::Step::NextSlide, slideshow::Step::MoveIn}));

    MenuApi::initialize();
    tvn::gui::GuiMenu layout(orlet::OlQID("slideshow"));
    MenuApi::onLoadedMenu(&layout);
    // Texts are taken in threes, so ten of them make three slides with one left over. A start at 5
    // is past the last slide, 2, and becomes 0.
    const std::int32_t id =
        MenuApi::openSlideshow({"p/a.png", "A", "a", "p/b.png", "B", "b", "p/c.png", "C", "c", "x"}, 1.0f, 0.5f, 5);
    const MenuObject* shown = MenuApi::findMenu(id);
    EXPECT_EQ(shown->slideCount(), 3) << "the surplus text is not used";
    EXPECT_EQ(shown->slidePosition, 0) << "no slide 5";
    for (int i = 0; i < 60; ++i) {
        MenuApi::update(0.1f);
    }
    EXPECT_EQ(shown->state, MenuObject::State::Open);
    EXPECT_NE(shown->slidePosition, 0) << "the show went on";
    // The position picks the expected letter: slide 1 must show the texture "b".
    EXPECT_STREQ(shown->slideTexture.c_str(), std::string(1, char('a' + shown->slidePosition)).c_str());
    // The layout is a local, so the static menu state is set up afresh before it goes out of
    // scope.
    MenuApi::initialize();
}

} // namespace
} // namespace dravel::fw::menu
