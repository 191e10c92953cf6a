// The game's debug window toolkit: parts, lists, layout and touches.
#include "game/app/debug/DebugWindowList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugQuadText.h"
#include "game/app/debug/DebugString.h"

namespace mirel::app::debug {
namespace {

using Handler = bool (DebugTouchEvent::*)(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t,
                                          std::int32_t);

// The arrays hold one point whatever the count says, so a test can pass 0 while the point itself
// still lies on a button. A count above 1 would read past them.
bool touch(DebugTouchEvent& target, Handler handler, std::int32_t x, std::int32_t y, std::int32_t count = 1,
           std::int32_t offsetX = 0)
{
    const std::int32_t xs[] = {x};
    const std::int32_t ys[] = {y};
    return (target.*handler)(xs, ys, count, offsetX, 0);
}

// A container window at (0, 0) whose list is laid out as the menus do.
class Window : public DebugWindowBase {
public:
    void onSelect(std::int32_t) override {}
    std::int32_t getItemCount() const override { return 0; }
    std::int32_t getMaxTextLength() const override { return 0; }

    // The items go in before the layout, because the top depends on how many there are and the
    // width on the longest text, title included.
    DebugWindowList* make(const char* title, const std::vector<const char*>& items)
    {
        DebugWindowList* list = createList(title);
        for (const char* item : items) {
            list->addItem(item);
        }
        list->layoutCenter();
        list->fitWidth();
        return list;
    }
};

class ScopedArea {
public:
    // The old size is read in the initialiser list, before the body overwrites it. Scopes may be
    // nested: the inner one ends first and gives back the size of the outer one.
    ScopedArea(std::int32_t width, std::int32_t height)
        : width_(DebugString::drawingWidth()), height_(DebugString::drawingHeight())
    {
        DebugString::setDrawingSize(width, height);
        DebugString::buildFontTable();
    }
    ~ScopedArea()
    {
        DebugString::setDrawingSize(width_, height_);
        DebugString::buildFontTable();
    }
    ScopedArea(const ScopedArea&) = delete;
    ScopedArea& operator=(const ScopedArea&) = delete;

private:
    std::int32_t width_;
    std::int32_t height_;
};

TEST(DebugWindow, LayoutCentresEquallyWideLabels)
{
    const ScopedArea area(1280, 720);
    Window window;
    DebugWindowList* list = window.make("SELECT ROUTE", {"KESTLE", "YUNN", "PELORA"});
    EXPECT_EQ(list->parent(), &window);
    EXPECT_EQ(window.child(), list);
    // The title is the longest text: 12 characters of 16 give 192, and x is 640 - (192 + 24) / 2 =
    // 532. The top is 360 - 20 * 3 = 300. Each margin centres its text, so "YUNN" gets (192 - 64)
    // / 2 = 64.
    const struct {
        const DebugWindowPartsBase* part;
        std::int16_t x, y, width, margin;
    } expected[] = {{list->title(), 532, 300, 192, 0},
                    {list->item(1), 532, 340, 192, 48},
                    {list->item(2), 532, 380, 192, 64},
                    {list->item(3), 532, 420, 192, 48}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.part->x(), e.x) << e.part->text();
        EXPECT_EQ(e.part->y(), e.y) << e.part->text();
        EXPECT_EQ(e.part->width(), e.width) << e.part->text();
        EXPECT_EQ(e.part->margin(), e.margin) << e.part->text();
        EXPECT_EQ(e.part->height(), 40);
    }
    EXPECT_EQ(list->x(), 532);
    // The title is not counted among the parts.
    EXPECT_EQ(list->parts().size(), 3u) << "the buttons, in order";

    // The halving of the width is done in 16 bits: 70000 wraps.
    const ScopedArea wide(70000, 720);
    Window other;
    DebugWindowList* wrapped = other.make("AB", {"C"});
    // 70000 becomes 4464 in 16 bits, and half of that is 2232. Taking off (16 * 2 + 24) / 2 = 28
    // leaves 2204.
    EXPECT_EQ(wrapped->x(), static_cast<std::int16_t>(static_cast<std::int16_t>(70000) >> 1) - 28);
    EXPECT_EQ(wrapped->y(), 340);
}

TEST(DebugWindow, SeventeenthItemIgnoredAndPartsDrawInTheirColours)
{
    const ScopedArea area(1280, 720);
    Window window;
    // The list is made without the layout calls, so the rows checked below come from addItem
    // alone.
    DebugWindowList* list = window.createList("T");
    for (int i = 0; i < 17; ++i) {
        list->addItem("I");
    }
    EXPECT_EQ(list->getItemCount(), 16);
    EXPECT_EQ(list->item(16)->y(), list->y() + 40 * 16);

    // Hover item 2: white on the dark box; the title cyan, the rest light grey.
    ASSERT_TRUE(touch(*list, &DebugTouchEvent::onTouchMove, list->item(2)->x(), list->item(2)->y()));
    EXPECT_EQ(list->update(), 0);
    const std::vector<dravel::test::DebugPlaced> placed =
        dravel::test::readDebugQuads(DebugString::quads(), DebugString::quadCount());
    // There are three entries for each of the 17 rows, title first. Row r starts at 3 * r, with
    // its box colour at 3 * r + 1 and its text colour at 3 * r + 2, so entries 7 and 8 belong to
    // item 2.
    ASSERT_EQ(placed.size(), 3u * 17u);
    EXPECT_EQ(placed[2].colour, 0xff70ffffu);
    EXPECT_EQ(placed[1].colour, DebugString::kDefaultBoxColour);
    EXPECT_EQ(placed[5].colour, 0xffc0c0c0u);
    EXPECT_EQ(placed[7].colour, 0xff301010u);
    EXPECT_EQ(placed[8].colour, 0xffffffffu);
}

TEST(DebugWindow, ButtonHitRectangleAfterTheOffsets)
{
    const ScopedArea area(1280, 720);
    Window window;
    DebugWindowList* list = window.make("TITLE", {"ONE"});
    const DebugWindowPartsBase& one = *list->item(1);
    // The touch offset of 100 is taken off again before the comparison, so this is the button's
    // left edge as the list sees it.
    const std::int32_t left = one.x() + 100;
    // The rectangle includes its left and top edges but not its right and bottom ones. The button
    // is 80 wide at (588, 380), so with the offset x hits from 688 to 767 and y from 380 to 419.
    // The point one above lies in the title's row, which takes no touch.
    const struct {
        std::int32_t x, y, count;
        bool hit;
    } cases[] = {
        {left, one.y(), 1, true},
        {left + one.width() - 1, one.y() + 39, 1, true},
        {left + one.width(), one.y(), 1, false},
        {left - 1, one.y(), 1, false},
        {left, one.y() - 1, 1, false},
        {left, one.y() + 40, 1, false},
        {left, one.y(), 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(touch(*list, &DebugTouchEvent::onTouchBegin, c.x, c.y, c.count, 100), c.hit) << c.x << "," << c.y;
    }
    // The case before the count of 0 missed the button and cleared its hover. The count of 0 did
    // not set it again, although its point lies on the button.
    EXPECT_FALSE(one.isHovered()) << "the last hovering touch was the one outside";
    EXPECT_TRUE(touch(*list, &DebugTouchEvent::onTouchBegin, left, one.y(), 1, 100));
    EXPECT_FALSE(touch(*list, &DebugTouchEvent::onTouchCancel, left, one.y(), 0, 100));
    EXPECT_TRUE(one.isHovered()) << "a count of 0 leaves the hover alone";
}

TEST(DebugWindow, SelectionOnNextUpdate)
{
    const ScopedArea area(1280, 720);
    Window window;
    DebugWindowList* list = window.make("T", {"A", "B", "C"});
    const DebugWindowPartsBase& b = *list->item(2);
    // Item 3 is hovered first so that the release on item 2 can show where the list stops asking.
    ASSERT_TRUE(touch(*list, &DebugTouchEvent::onTouchMove, list->item(3)->x(), list->item(3)->y()));
    EXPECT_TRUE(touch(*list, &DebugTouchEvent::onTouchEnd, b.x(), b.y()));
    EXPECT_EQ(list->selection(), -1) << "not in the touch handler";
    EXPECT_TRUE(list->item(3)->isHovered()) << "buttons after the taker are not asked";
    list->update();
    EXPECT_EQ(list->selection(), 2);
    // No touch came in between, so this update has no new choice to apply and must not reset the
    // old one to -1.
    list->update();
    EXPECT_EQ(list->selection(), 2) << "kept, and the click is drawn once";
    // A later release replaces the kept selection, again only once update has run.
    EXPECT_TRUE(touch(*list, &DebugTouchEvent::onTouchEnd, list->item(3)->x(), list->item(3)->y()));
    list->update();
    EXPECT_EQ(list->selection(), 3);
}

} // namespace
} // namespace mirel::app::debug
