// The debug window toolkit: button presses and their hit box, the 16 entry
// slots, layout and placing on the screen, the colours each part draws with,
// and what deleting a list takes with it.
#include "dravel/fw/debug/DebugWindowList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugWindowScope.h"
#include "dravel/fw/debug/DebugString.h"

namespace dravel::fw::debug {
namespace {

using test::DebugWindowScope;

// Sends a one-point event through a member pointer, which still reaches the target's override. A
// count of 0 makes an event without points while the arrays stay valid.
bool touch(DebugTouchEvent& target, bool (DebugTouchEvent::*operation)(const int*, const int*, int), int x, int y,
           int count = 1)
{
    const int xs[] = {x};
    const int ys[] = {y};
    return (target.*operation)(xs, ys, count);
}

TEST(EngineDebugWindow, PressNeedsEndInside)
{
    const DebugWindowScope scope;
    DebugWindowList list(100, 100, "menu");
    list.addItem("first");
    list.addItem("second");
    const DebugWindowPartsBase& second = *list.item(1);
    const int insideX = second.x() + 10;
    // The second entry starts at y 100 + 2 * 56 = 212 and takes touches from 192 to 247. So 222
    // hits it alone, and 200 pixels further down is below both entries.
    const int insideY = second.y() + 10;

    // Began inside, ended outside: highlighted on the way, never pressed.
    EXPECT_TRUE(touch(list, &DebugTouchEvent::onTouchBegan, insideX, insideY));
    EXPECT_TRUE(second.isHighlighted());
    EXPECT_FALSE(touch(list, &DebugTouchEvent::onTouchMoved, insideX, insideY + 200));
    EXPECT_FALSE(second.isHighlighted()) << "the highlight follows the last position";
    EXPECT_FALSE(touch(list, &DebugTouchEvent::onTouchEnded, insideX, insideY + 200));
    // 0 from update() means no entry was pressed, and chosen() is still at its -1.
    EXPECT_EQ(list.update(), 0);
    EXPECT_EQ(list.chosen(), -1);

    // A cancel is no press either.
    touch(list, &DebugTouchEvent::onTouchBegan, insideX, insideY);
    EXPECT_TRUE(touch(list, &DebugTouchEvent::onTouchCancelled, insideX, insideY));
    EXPECT_EQ(list.update(), 0);

    // Ended inside: the entry is chosen, numbered from 1, once.
    EXPECT_TRUE(touch(list, &DebugTouchEvent::onTouchEnded, insideX, insideY));
    EXPECT_EQ(list.update(), 2);
    EXPECT_EQ(list.chosen(), 2);
    // The cast is unchecked and relies on addItem() making its entries buttons.
    const auto* button = static_cast<const DebugWindowPartsButton*>(list.item(1));
    EXPECT_FALSE(button->isPressed()) << "the draw that reported the press cleared it";

    EXPECT_FALSE(touch(list, &DebugTouchEvent::onTouchEnded, insideX, insideY, 0)) << "no points, not taken";
}

TEST(EngineDebugWindow, HitBoxReachesTwentyPixelsBeyondTheLabel)
{
    // A 4-character button at (200, 300): x in [180, 284), y in [280, 336).
    DebugWindowPartsButton button(200, 300, "abcd");
    // The far edges are exclusive. Four characters are 64 pixels wide, so x ends at 200 + 64 + 20
    // = 284; the height is 56 from 300 - 20, so y ends at 336.
    const struct {
        int x;
        int y;
        bool hit;
    } cases[] = {
        {180, 280, true}, {179, 300, false}, {283, 335, true}, {284, 300, false}, {200, 279, false}, {200, 336, false},
    };
    // One button serves all the cases, so a touch that misses must also take away the highlight
    // that an earlier hit set.
    for (const auto& c : cases) {
        EXPECT_EQ(touch(button, &DebugTouchEvent::onTouchBegan, c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(button.isHighlighted(), c.hit) << c.x << "," << c.y;
    }
}

TEST(EngineDebugWindow, SeventeenthItemIgnored)
{
    DebugWindowList list(10, 20, "title");
    for (int i = 0; i < 17; ++i) {
        list.addItem("entry" + std::to_string(i + 1));
    }
    EXPECT_EQ(list.itemCount(), 16);
    EXPECT_EQ(list.cellCount(), 16);
    EXPECT_EQ(list.item(16), nullptr);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(list.item(i)->x(), 10);
        // The title takes the first row of 56 pixels, so entry 0 starts at 20 + 56 = 76.
        EXPECT_EQ(list.item(i)->y(), 20 + 56 * (i + 1)) << i;
        EXPECT_EQ(list.item(i)->width(), 16 * static_cast<int>(list.item(i)->text().size()));
        EXPECT_EQ(list.item(i)->height(), 56);
    }
}

TEST(EngineDebugWindow, LayoutWidensNarrowerLabelsAndPlaceCentresTheWindow)
{
    const DebugWindowScope scope(1280, 720);
    DebugWindowList list(0, 0, "dravel boot menu"); // 16 characters
    list.addItem("boot qa");                        // 7
    list.addItem("a label wider than the title");   // 28
    // addItem() already keeps track of the longest label; layout() below works from that width.
    ASSERT_EQ(list.textWidth(), 28);
    // Every label gets the widest one's 448 pixels, and the shorter texts are centred in it: the
    // title's 256 leave an offset of 96, the first entry's 112 one of 168.
    list.layout();
    EXPECT_EQ(list.title()->width(), 16 * 28);
    EXPECT_EQ(list.title()->textOffset(), (16 * 28 - 16 * 16) / 2);
    EXPECT_EQ(list.item(0)->width(), 16 * 28);
    EXPECT_EQ(list.item(0)->textOffset(), (16 * 28 - 16 * 7) / 2);
    EXPECT_EQ(list.item(1)->textOffset(), 0) << "the widest keeps its own width";

    // x = 640 - (8 x 16 + 28); y = 360 - 28 x 2; the cells keep their
    // distance to the window.
    list.place(DebugMenuManager::screen());
    // The 16 in the sum is the title's length, not the 28 characters of the widest label; y goes
    // up by 28 for each of the two entries.
    EXPECT_EQ(list.x(), 484);
    EXPECT_EQ(list.y(), 304);
    EXPECT_EQ(list.title()->x(), 484);
    EXPECT_EQ(list.title()->y(), 304);
    EXPECT_EQ(list.item(0)->y(), 304 + 56);
    EXPECT_EQ(list.item(1)->y(), 304 + 112);
    // The cells move by the window's own shift, from 0 to 304 the first time and by nothing now.
    list.place(DebugMenuManager::screen());
    EXPECT_EQ(list.item(1)->y(), 304 + 112) << "placing again moves nothing";
}

TEST(EngineDebugWindow, PlaceWorksInSixteenBits)
{
    // 40000 / 2 = 20000 - 156 = 19844 fits; the height's 60000 / 2 - 28
    // wraps past 32767.
    const DebugWindowScope scope(40000, 70000);
    DebugWindowList list(0, 0, "dravel boot menu");
    list.addItem("one");
    list.place(DebugMenuManager::screen());
    EXPECT_EQ(list.x(), 19844);
    // 35000 - 28 = 34972 is past the 16-bit range and becomes 34972 - 65536 = -30564.
    EXPECT_EQ(list.y(), static_cast<std::int16_t>(35000 - 28));
}

TEST(EngineDebugWindow, PartsDrawWithTheirColours)
{
    const DebugWindowScope scope;
    DebugWindowList list(100, 50, "title");
    list.addItem("plain");
    list.addItem("lit");
    // A began touch highlights without pressing. Entry 1's corner is (100, 162), clear of entry 0,
    // whose hit box ends at y 142.
    touch(list, &DebugTouchEvent::onTouchBegan, list.item(1)->x(), list.item(1)->y());
    // update() draws as well as reports, the title first and then the entries in order, which
    // fixes the indices used below.
    list.update();
    const std::vector<test::DebugPlaced> placed = DebugWindowScope::takePlaced();
    // Each label: its frame, its box, its text.
    ASSERT_EQ(placed.size(), 9u);
    const struct {
        std::uint32_t box;
        std::uint32_t text;
        const char* label;
    } expected[] = {
        {DebugString::kDefaultBoxColour, 0xFF70FFFF, "TITLE"},
        {DebugString::kDefaultBoxColour, 0xFFC0C0C0, "PLAIN"},
        {0xFF101030, 0xFFFFFFFF, "LIT"},
    };
    for (int i = 0; i < 3; ++i) {
        // The frame is the box colour less 0x10 in each colour byte: the highlighted 0xFF101030
        // gives 0xFF000020.
        EXPECT_EQ(placed[3 * i].colour, expected[i].box - 0x101010u) << expected[i].label;
        EXPECT_EQ(placed[3 * i + 1].colour, expected[i].box) << expected[i].label;
        EXPECT_EQ(placed[3 * i + 2].colour, expected[i].text) << expected[i].label;
        EXPECT_EQ(placed[3 * i + 2].text, expected[i].label);
    }
    EXPECT_EQ(placed[8].x, list.item(1)->x());
    EXPECT_EQ(placed[6].x, list.item(1)->x() - 20) << "the frame starts 20 pixels left of the label";
    EXPECT_EQ(placed[6].height, 56);
}

// A window that counts its deletions.
class CountedWindow : public DebugWindowBase {
public:
    // The counter is held by reference and written in the destructor, so it must outlive the
    // window.
    explicit CountedWindow(int& deleted) : DebugWindowBase(0, 0, "child"), deleted_(deleted) {}
    ~CountedWindow() override { ++deleted_; }

private:
    int& deleted_;
};

TEST(EngineDebugWindow, DeletingAListDeletesItsChild)
{
    int deleted = 0;
    // On the heap, since the delete itself is under test. setChild() hands the child over, so the
    // test never deletes it.
    auto* list = new DebugWindowList(0, 0, "title");
    list->addItem("entry");
    list->setChild(new CountedWindow(deleted));
    ASSERT_EQ(list->innermost()->title()->text(), "child");
    // The items and the title go too: the leak check of the test run holds
    // the rest.
    delete list;
    // Exactly 1: the child was neither left behind nor deleted twice.
    EXPECT_EQ(deleted, 1);
}

} // namespace
} // namespace dravel::fw::debug
