// The companion encyclopedia's list and entries: which companions each form
// lists from its progress and in which order, the wide companion's two
// buttons and information nodes, the progress tests, opening an entry (its
// cards, its stamp, the input held until its animation ends) and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../../tvngui/src/node/ImageNode.h"
#include "RecordingMenuSounds.h"
#include "TalvekFixture.h"

namespace dravel::test::menus::talvek {
namespace {

constexpr const char* kDecide = "create se01_decide.fcd 1";
constexpr const char* kCancel = "create se02_cancel.fcd 1";
using Ids = std::vector<std::int32_t>;

class Talvek : public TalvekTest {
protected:
    // The ids with the two of equal `sort` (3 and 4) in id order.
    static Ids ordered(Ids ids)
    {
        const auto three = std::find(ids.begin(), ids.end(), 3);
        if (three != ids.end() && three + 1 != ids.end() && *(three + 1) == 4) {
            return ids;
        }
        const auto four = std::find(ids.begin(), ids.end(), 4);
        if (four != ids.end() && four + 1 != ids.end() && *(four + 1) == 3) {
            std::iter_swap(four, four + 1);
        }
        return ids;
    }
};

TEST_F(Talvek, ListFollowsProgress)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> systemOpen;
        std::vector<std::int32_t> playOpen;
        bool debugSwitch;
        Ids gallery;
        Ids inPlay;
    };
    const Ids fresh{2, 3, 4, 1, 5, 6, 7};
    const Case cases[] = {
        {"nothing met", {}, {}, false, fresh, fresh},
        {"slots 8 and 9 met", {8, 9}, {9}, false, {10, 2, 3, 4, 1, 5, 6, 7, 9}, {10, 2, 3, 4, 1, 5, 6, 7}},
        {"the early slots' status does not matter", {0, 1}, {0}, false, fresh, fresh},
        // The switch meets slot 7 too, which takes id 1 off in play only.
        {"the switch", {}, {}, true, {10, 2, 3, 4, 1, 5, 6, 7, 8, 9}, {10, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        product_.system.reset();
        product_.context.reset();
        for (const std::int32_t slot : c.systemOpen) {
            system(slot).statusopen = true;
        }
        for (const std::int32_t slot : c.playOpen) {
            play(slot).statusopen = true;
        }
        configure(c.debugSwitch ? "debug_open_gallery_talvek: true\n" : "");
        open(gallery_);
        EXPECT_EQ(ordered(gallery_.listedIds()), c.gallery);
        open(story_);
        EXPECT_EQ(ordered(story_.listedIds()), c.inPlay);
    }
}

TEST_F(Talvek, InPlaySlot7RemovesId1)
{
    play(7).statusopen = true;
    open(story_);
    EXPECT_EQ(ordered(story_.listedIds()), (Ids{2, 3, 4, 5, 6, 7, 8})) << "id 1 gone, the later ones moved up";
    EXPECT_FALSE(shown(info(story_, 9)));

    // The gallery reads the installation's record, where slot 7 is not met;
    // met there, it lists id 8 and keeps id 1.
    open(gallery_);
    EXPECT_EQ(ordered(gallery_.listedIds()), (Ids{2, 3, 4, 1, 5, 6, 7}));
    system(7).statusopen = true;
    open(gallery_);
    EXPECT_EQ(ordered(gallery_.listedIds()), (Ids{2, 3, 4, 1, 5, 6, 7, 8}));
}

TEST_F(Talvek, WideEntryTakesTwoButtons)
{
    menusound::ScopedRecordingSounds sounds;
    system(7).statusopen = true;
    open(gallery_);
    // Ids 2, 3, 4, 1, 5, 6, 7 (wide), 8 on the buttons 1 to 7, 9 (8 is the
    // wide one's second), the information nodes likewise.
    const Ids listed = gallery_.listedIds();
    ASSERT_EQ(listed.size(), 8u);
    EXPECT_EQ(gallery_.wideIndex(), 7);
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(shown(button(gallery_, n)), n <= 7 || n == 9);
        EXPECT_FALSE(shown(info(gallery_, n))) << "until an entry opens";
    }
    const auto chip = [this](int n) { return below(button(gallery_, n), "image")->asImageNode()->getChipIndex(); };
    EXPECT_EQ(chip(1), 1) << "id 2";
    EXPECT_EQ(chip(7), 6) << "id 7";
    EXPECT_EQ(chip(9), 7) << "id 8";
    EXPECT_EQ(gallery_.buttonOfPosition(6), 6);
    EXPECT_EQ(gallery_.buttonOfPosition(7), 8);
    EXPECT_EQ(gallery_.positionOfButton(8), 7);
    sounds.take();

    // The ninth button opens id 8 on the ninth information node.
    gallery_.onButtonSignal(orlet::OlQID("sel_btn_09"));
    EXPECT_EQ(gallery_.currentIndex(), 7);
    EXPECT_TRUE(shown(info(gallery_, 9)));
    EXPECT_FALSE(shown(info(gallery_, 8))) << "the wide entry's second";
    EXPECT_TRUE(shown(below(button(gallery_, 9), "select")));
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kDecide});
    gallery_.onEndAnimation(info(gallery_, 9), orlet::OlQID("in_start"));

    // The seventh opens the wide entry; the last one closes as it opens.
    gallery_.onButtonSignal(orlet::OlQID("sel_btn_07"));
    EXPECT_EQ(textOf(below(page(info(gallery_, 7), 0), "txt_name")), "Role 7");
    EXPECT_FALSE(shown(below(button(gallery_, 9), "select")));
    EXPECT_TRUE(gallery_.visited(7)) << "left";
    gallery_.onEndAnimation(info(gallery_, 9), orlet::OlQID("out_start"));
    EXPECT_FALSE(shown(info(gallery_, 9)));

    // Further down the list: ids 10, 2, 3, 4, 1, 5, 6, 7 (wide), 9.
    product_.system.reset();
    for (const std::int32_t slot : {8, 9}) {
        system(slot).statusopen = true;
    }
    open(gallery_);
    EXPECT_EQ(gallery_.wideIndex(), 8);
    EXPECT_FALSE(shown(button(gallery_, 9)));
    EXPECT_TRUE(shown(button(gallery_, 10)));
    EXPECT_FALSE(shown(button(gallery_, 11)));
    EXPECT_EQ(gallery_.positionOfButton(9), 8);
    EXPECT_EQ(gallery_.positionOfButton(6), 6);
}

TEST_F(Talvek, ProgressTests)
{
    using Menu = menu::MenuGalleryTalvek;
    play(0).knowhiddenname = true;
    system(3).useskillmask = 0b100;
    EXPECT_TRUE(Menu::isHiddenNameKnown(true, 7)) << "slot 7 shares slot 0's hidden name";
    EXPECT_TRUE(Menu::isHiddenNameKnown(true, 0));
    EXPECT_FALSE(Menu::isHiddenNameKnown(false, 7)) << "the installation's record knows none";
    EXPECT_FALSE(Menu::isHiddenNameKnown(true, 6));
    EXPECT_TRUE(Menu::isSkillUsed(false, 3, 2));
    EXPECT_FALSE(Menu::isSkillUsed(false, 3, 1));
    EXPECT_FALSE(Menu::isStatusOpen(false, 10)) << "outside the slots";
    EXPECT_FALSE(Menu::isUnlockPictureOpen(""));

    // The switch is read afresh at each failing test, and opens every test
    // but a skill of a negative bit.
    configure("debug_open_gallery_talvek: true\n");
    EXPECT_TRUE(Menu::isStatusOpen(false, 10));
    EXPECT_TRUE(Menu::isHiddenNameKnown(false, 6));
    EXPECT_TRUE(Menu::isSkillUsed(false, 3, 1));
    EXPECT_FALSE(Menu::isSkillUsed(false, 3, -1));
    EXPECT_TRUE(Menu::isUnlockPictureOpen(""));
    configure("");
    EXPECT_FALSE(Menu::isStatusOpen(false, 4));

    // Cards: ids 8, 9 and 10 (slots 7 to 9) use the cards 0, 5 and 1.
    const std::int32_t cards[10] = {0, 1, 2, 3, 4, 5, 6, 0, 5, 1};
    for (std::int32_t slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(Menu::cardNumber(slot), cards[slot]) << slot;
    }
    const struct {
        const char* rank;
        std::int32_t level;
    } ranks[] = {{"E", 1},  {"D", 2},  {"C", 3},  {"B", 4}, {"A", 5}, {"A+", 5},  {"A++", 5},
                 {"??", 6}, {"EX", 7}, {"B+", 0}, {"", 0},  {"a", 0}, {"A+++", 0}};
    for (const auto& rank : ranks) {
        EXPECT_EQ(Menu::rankLevel(rank.rank), rank.level) << rank.rank;
    }
}

TEST_F(Talvek, ReopeningStampsNothing)
{
    // Id 8 (slot 7) is listed once met; its cards are those of id 1.
    play(7).statusopen = true;
    open(story_);
    ASSERT_EQ(story_.listedIds().back(), 8);
    const std::int32_t last = static_cast<std::int32_t>(story_.listedIds().size()) - 1;
    story_.changeTalvek(last);
    GuiNode* entry = info(story_, 8);
    ASSERT_TRUE(shown(entry)) << "ids 2 to 6 on nodes 1 to 5, 7 on 6 and 7, 8 on 8";
    EXPECT_EQ(below(entry, "tarot")->asImageNode()->getAssetLabel(), orlet::OlQID("40_tarot_00a"));
    EXPECT_EQ(below(entry, "tarot_b")->asImageNode()->getAssetLabel(), orlet::OlQID("40_tarot_00ab"));
    EXPECT_GT(system(7).lastSeeMenuTime, 1700000000) << "the installation's record, in seconds since 1970";
    EXPECT_EQ(play(7).lastSeeMenuTime, 0);
    story_.onEndAnimation(entry, orlet::OlQID("in_start"));

    // The open entry again: no animation, no lock and no stamp.
    system(7).lastSeeMenuTime = 0;
    story_.changeTalvek(last);
    EXPECT_TRUE(story_.detailOpen());
    EXPECT_FALSE(story_.backLocked());
    EXPECT_FALSE(frame_.inputLocked_);
    EXPECT_EQ(system(7).lastSeeMenuTime, 0);
    EXPECT_EQ(story_.currentIndex(), last);

    // A position past the list changes nothing; closed, the entry opens
    // again with its stamp.
    EXPECT_TRUE(story_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_FALSE(story_.detailOpen());
    story_.changeTalvek(last + 1);
    EXPECT_FALSE(story_.detailOpen());
    story_.changeTalvek(last);
    EXPECT_TRUE(story_.backLocked());
    EXPECT_GT(system(7).lastSeeMenuTime, 0);
}

TEST_F(Talvek, BackIgnoredWhileOpening)
{
    menusound::ScopedRecordingSounds sounds;
    open(gallery_);
    sounds.take();
    gallery_.changeTalvek(0);
    EXPECT_TRUE(frame_.inputLocked_);
    EXPECT_FALSE(gallery_.layout()->isInputEnabled());
    EXPECT_TRUE(gallery_.backLocked());
    EXPECT_FALSE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack)) << "while it opens";
    EXPECT_TRUE(gallery_.detailOpen());

    // The end of another node's animation releases nothing: the page's
    // (the entry is new), another entry's (the layout plays every node's
    // first label as it opens), another label's.
    gallery_.onEndAnimation(page(info(gallery_, 1), 0), orlet::OlQID("in_start"));
    gallery_.onEndAnimation(info(gallery_, 2), orlet::OlQID("in_start"));
    gallery_.onEndAnimation(info(gallery_, 1), orlet::OlQID("out_start_end"));
    EXPECT_TRUE(gallery_.backLocked());
    EXPECT_TRUE(frame_.inputLocked_);
    gallery_.onEndAnimation(info(gallery_, 1), orlet::OlQID("in_start"));
    EXPECT_FALSE(frame_.inputLocked_);
    EXPECT_TRUE(gallery_.layout()->isInputEnabled());

    // Only a quick back counts: a long press, another input or no count is left.
    gallery_.onInputBegin();
    gallery_.update(0.5f);
    EXPECT_FALSE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    gallery_.onInputBegin();
    EXPECT_FALSE(gallery_.onInputEnd(1, menu::MenuBase::kInputDecide));
    EXPECT_FALSE(gallery_.onInputEnd(0, menu::MenuBase::kInputBack));
    EXPECT_TRUE(sounds.take().empty());

    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_FALSE(gallery_.detailOpen());
    EXPECT_EQ(gallery_.currentIndex(), -1);
    EXPECT_FALSE(gallery_.closeRequest);
    EXPECT_TRUE(gallery_.visited(0));
    gallery_.onEndAnimation(info(gallery_, 1), orlet::OlQID("out_start"));
    EXPECT_FALSE(shown(info(gallery_, 1)));
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});
    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(gallery_.closeRequest);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});
    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack)) << "taken";
    EXPECT_TRUE(sounds.take().empty()) << "no second sound";

    // The back button needs no quick press.
    gallery_.closeRequest = false;
    gallery_.update(1.0f);
    gallery_.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_TRUE(gallery_.closeRequest);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});
}

} // namespace
} // namespace dravel::test::menus::talvek
