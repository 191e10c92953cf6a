// The companion encyclopedia's pages: the status page by what the story has
// revealed (names, patron, profile, rank gauges that fill only on the first
// visit), the description's room, the skill page built once per set-up and
// the signature abilities with their status lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../../tvngui/src/component/GaugeComponentNode.h"
#include "../../../../tvngui/src/node/ImageNode.h"
#include "TalvekFixture.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test::menus::talvek {
namespace {

class TalvekDetail : public TalvekTest {
protected:
    // Opens companion 1 in the gallery (list position 3 of the fresh list,
    // information node 4; it comes before the wide one wherever it stands).
    GuiNode* openFirst()
    {
        open(gallery_);
        const std::vector<std::int32_t> ids = gallery_.listedIds();
        const auto position = static_cast<std::int32_t>(std::find(ids.begin(), ids.end(), 1) - ids.begin());
        openEntry(gallery_, position, position + 1);
        return info(gallery_, position + 1);
    }
    static std::vector<GuiNode*> copies(GuiNode* scroll)
    {
        std::vector<GuiNode*> found;
        GuiNode* content = below(scroll, "view");
        for (GuiNode* child = content != nullptr ? content->getFirstChild() : nullptr; child != nullptr;
             child = child->getNextSibling()) {
            if (child->getTag() != orlet::OlQID()) {
                found.push_back(child);
            }
        }
        return found;
    }
    static float height(GuiNode* node) { return node != nullptr ? node->getSize()[1] : -1.0f; }
    static tvn::gui::GaugeComponentNode* gauge(GuiNode* status, int set, int n)
    {
        GuiNode* gauges = below(status, ("gaugeset" + std::to_string(set)).c_str());
        GuiNode* found = below(gauges, ("gauge" + std::to_string(n)).c_str());
        return found != nullptr ? found->asGaugeComponent() : nullptr;
    }
};

TEST_F(TalvekDetail, StatusPageFollowsProgress)
{
    struct Case {
        const char* what;
        bool statusOpen, knowPatron, hiddenName;
        std::int32_t patron;
        const char* patronText;
    };
    const Case cases[] = {
        {"nothing known", false, false, false, 9, ""},
        {"the patron only", false, true, false, 9, "Patron 3"},
        {"met, the current patron", true, true, false, 4, "Patron 5"},
        {"met with the hidden name", true, false, true, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        system(0) = {};
        system(0).statusopen = c.statusOpen;
        system(0).knowpatron = c.knowPatron;
        system(0).knowhiddenname = c.hiddenName;
        system(0).currentpatron = c.patron;
        GuiNode* status = page(openFirst(), 0);
        EXPECT_EQ(textOf(below(status, "txt_name")), "Role 1");
        EXPECT_EQ(shown(below(status, "txt_1")), c.knowPatron);
        EXPECT_EQ(textOf(below(status, "txt_1")), c.patronText);
        EXPECT_EQ(shown(below(status, "txt_2")), c.statusOpen && c.hiddenName);
        for (const char* openOnly : {"txt_3", "txt_4", "txt_5", "status", "chara_pic_a", "chara_pic_b"}) {
            EXPECT_EQ(shown(below(status, openOnly)), c.statusOpen) << openOnly;
        }
        EXPECT_TRUE(shown(below(status, "info")));
        EXPECT_EQ(textOf(below(status, "txt_4")), "151cm 41kg");
        EXPECT_EQ(below(status, "chara_pic_b")->asImageNode()->getAssetLabel(), orlet::OlQID("40_chara_00ab"));
    }

    // Companion 2 names patron 12, which has no row.
    system(1).knowpatron = true;
    open(gallery_);
    openEntry(gallery_, 0, 1);
    EXPECT_TRUE(shown(below(page(info(gallery_, 1), 0), "txt_1")));
    EXPECT_EQ(textOf(below(page(info(gallery_, 1), 0), "txt_1")), "");

    // Ranks A++, B+, EX, ?? , E and A: the gauge of each level, none for B+.
    GuiNode* status = page(info(gallery_, 1), 0);
    const int levels[6] = {5, 0, 7, 6, 1, 5};
    const char* ranks[6] = {"A++", "B+", "EX", "??", "E", "A"};
    for (int set = 1; set <= 6; ++set) {
        SCOPED_TRACE(set);
        GuiNode* gauges = below(status, ("gaugeset" + std::to_string(set)).c_str());
        EXPECT_EQ(textOf(below(gauges, "txt_rank")), ranks[set - 1]);
        for (int n = 1; n <= 7; ++n) {
            EXPECT_EQ(shown(gauge(status, set, n)), n == levels[set - 1]) << "gauge" << n;
        }
    }
}

TEST_F(TalvekDetail, GaugesFullOnceVisited)
{
    GuiNode* entry = openFirst();
    GuiNode* status = page(entry, 0);
    tvn::gui::GaugeComponentNode* filling = gauge(status, 1, 5);
    ASSERT_NE(filling, nullptr);
    EXPECT_TRUE(filling->isEffectRunning()) << "driven from 0 to 1.0";
    EXPECT_FLOAT_EQ(filling->getFraction(), 0.0f);
    GuiNode* anim = below(filling, "anim");
    gallery_.onGaugeChanged(filling, 0.1f);
    EXPECT_TRUE(anim->getTimeLine()->isPlaying());
    EXPECT_EQ(anim->getTimeLine()->getCurrentLabel(), orlet::OlQID("play"));
    EXPECT_FALSE(gallery_.visited(3)) << "the status page alone";
    filling->onPreUpdate(1.0f);
    ASSERT_FALSE(filling->isEffectRunning()) << "filled";

    // Another page marks the entry visited: back on the status page the
    // gauges are full at once and their effects stay off.
    menu::MenuApi::findTabNode(entry, "tab_page")->select(1);
    EXPECT_TRUE(gallery_.visited(3));
    menu::MenuApi::findTabNode(entry, "tab_page")->select(0);
    EXPECT_FALSE(filling->isEffectRunning()) << "no fill again";
    EXPECT_FLOAT_EQ(filling->getFraction(), 1.0f);
    anim->getTimeLine()->stop();
    gallery_.onGaugeChanged(filling, 1.0f);
    EXPECT_FALSE(anim->getTimeLine()->isPlaying());

    // So on the next opening: "page1" then ends the opening too.
    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    gallery_.changeTalvek(3);
    EXPECT_TRUE(gallery_.backLocked());
    EXPECT_FLOAT_EQ(filling->getFraction(), 1.0f);
    gallery_.onEndAnimation(status, orlet::OlQID("in_start"));
    EXPECT_FALSE(gallery_.backLocked());
}

TEST_F(TalvekDetail, DescriptionGrowsPastItsView)
{
    system(0).statusopen = true;
    system(4).statusopen = true;
    system(4).knowhiddenname = true;
    open(gallery_);
    // Companion 1's text is shorter than its view of 100, companion 5's longer.
    const struct {
        std::int32_t position;
        int node;
        const char* start;
        float extra;
        bool shownScroll;
    } cases[] = {{3, 4, "Detail 1", 10.0f, false}, {4, 5, "Companion five", 60.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        openEntry(gallery_, c.position, c.node);
        menu::MenuApi::findTabNode(info(gallery_, c.node), "tab_page")->select(1);
        GuiNode* scroll = below(page(info(gallery_, c.node), 1), "slv_detail");
        GuiNode* text = below(scroll, "text");
        EXPECT_EQ(textOf(text).rfind(c.start, 0), 0u);
        EXPECT_EQ(shown(scroll), c.shownScroll) << "shown once met with the hidden name known";
        float width = 0.0f;
        float laidOut = 0.0f;
        text->asTextFace()->getTextSize(width, laidOut, false);
        EXPECT_FLOAT_EQ(height(text), laidOut + c.extra);
    }
}

TEST_F(TalvekDetail, SkillPageBuiltOnce)
{
    system(0).statusopen = true;
    system(0).useskillmask = 0b101;
    GuiNode* entry = openFirst();
    GuiNode* skills = page(entry, 2);
    menu::MenuApi::findTabNode(entry, "tab_page")->select(2);
    GuiNode* scroll = below(skills, "slv_skill");
    EXPECT_TRUE(shown(scroll));
    EXPECT_FALSE(shown(below(skills, "origin_skill")));
    const std::vector<GuiNode*> items = copies(scroll);
    // The role skills' heading, both role skills, the personal heading and
    // the skills of bits 0 and 2.
    ASSERT_EQ(items.size(), 6u);
    const char* names[6] = {"dupli_skiltitle", "dupli_skilinfo", "dupli_skilinfo",
                            "dupli_skiltitle", "dupli_skilinfo", "dupli_skilinfo"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->getName(), orlet::OlQID(names[i])) << i;
    }
    EXPECT_EQ(textOf(below(items[0], "txt_title")), "m_talvek_subtit_4");
    EXPECT_EQ(textOf(below(items[3], "txt_title")), "m_talvek_subtit_6");
    EXPECT_EQ(textOf(below(items[2], "txt_name")), "Second role");
    EXPECT_EQ(below(items[2], "chara_pic_b")->asImageNode()->getAssetLabel(), orlet::OlQID("role1b"))
        << "its unlocking picture is not open";
    EXPECT_EQ(textOf(below(items[5], "txt_name")), "Skill three");
    // Each item as tall as its picture, name and text and 10; the last 20 more.
    const float itemHeight = 64.0f + 24.0f + height(below(items[1], "text")) + 10.0f;
    EXPECT_FLOAT_EQ(height(items[1]), itemHeight);
    EXPECT_FLOAT_EQ(items[2]->getPosition()[1], 30.0f + itemHeight);
    EXPECT_FLOAT_EQ(height(items[5]), 64.0f + 24.0f + height(below(items[5], "text")) + 10.0f + 20.0f);

    // Again: the copies are kept, nothing is added.
    gallery_.setupSkill(skills);
    EXPECT_EQ(copies(scroll).size(), 6u);
    // A set-up anew starts without copies: companion 2 has one role skill
    // and no used skill, so no personal heading.
    open(gallery_);
    system(1).statusopen = true;
    openEntry(gallery_, 0, 1);
    gallery_.setupSkill(page(info(gallery_, 1), 2));
    EXPECT_EQ(copies(below(page(info(gallery_, 1), 2), "slv_skill")).size(), 2u);
    EXPECT_TRUE(copies(scroll).empty()) << "the last set-up's copies were deleted";

    // Not met: the page stays empty.
    gallery_.onInputEnd(1, menu::MenuBase::kInputBack);
    openEntry(gallery_, 1, 2);
    gallery_.setupSkill(page(info(gallery_, 2), 2));
    EXPECT_FALSE(shown(below(page(info(gallery_, 2), 2), "slv_skill")));
}

TEST_F(TalvekDetail, SkillPictureOnceUnlocked)
{
    // Companion 1's second role skill has an unlocked picture, its first none.
    system(0).statusopen = true;
    struct Case {
        const char* what;
        bool pictureOpen;
        bool debugSwitch;
        const char* second;
    };
    const Case cases[] = {
        {"locked", false, false, "role1b"},
        {"its unlocking picture seen", true, false, "role1b_open"},
        {"the switch", false, true, "role1b_open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_.reset();
        if (c.pictureOpen) {
            common_.system.openPicture("pic_unlock");
        }
        configure(c.debugSwitch ? "debug_open_gallery_talvek: true\n" : "");
        GuiNode* skills = page(openFirst(), 2);
        gallery_.setupSkill(skills);
        const std::vector<GuiNode*> items = copies(below(skills, "slv_skill"));
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ(below(items[1], "chara_pic_b")->asImageNode()->getAssetLabel(), orlet::OlQID("role1"))
            << "no unlocked picture: its own, even with the switch";
        EXPECT_EQ(below(items[2], "chara_pic_b")->asImageNode()->getAssetLabel(), orlet::OlQID(c.second));
    }
}

TEST_F(TalvekDetail, AbilityLineWithDefenceTarget)
{
    GuiNode* entry = openFirst();
    GuiNode* abilities = page(entry, 3);
    menu::MenuApi::findTabNode(entry, "tab_page")->select(3);
    GuiNode* scroll = below(abilities, "slv_vessik");
    // Index -1 shows without the status; index 2 waits for its bit.
    std::vector<GuiNode*> items = copies(scroll);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getName(), orlet::OlQID("dupli_zqtitle"));
    EXPECT_EQ(textOf(below(items[0], "txt_title")), "m_talvek_subtit_5");
    GuiNode* always = items[1];
    EXPECT_EQ(textOf(below(always, "txt_name")), "Always");
    EXPECT_EQ(textOf(below(always, "txt_ruby")), "al-ways");
    EXPECT_EQ(textOf(below(always, "txt_status")),
              "m_talvek_zqst_1 : A    m_talvek_zqst_2 : Attack    m_talvek_zqst_3 : Far    m_talvek_zqst_4 : 3    ");
    EXPECT_EQ(below(always, "chara_pic_zq")->asImageNode()->getAssetLabel(), orlet::OlQID("zq1"));
    EXPECT_FLOAT_EQ(height(always), 80.0f + 60.0f + height(below(always, "text")) + 10.0f);
    EXPECT_TRUE(shown(scroll));

    // With bit 2 the guard shows, its defence target in place of range and
    // target count (a set-up anew builds the page again).
    system(0).usespecialmask = 0b100;
    open(gallery_);
    openEntry(gallery_, 3, 4);
    gallery_.setupQuarnel(abilities);
    items = copies(scroll);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(textOf(below(items[2], "txt_status")), "m_talvek_zqst_1 : B    m_talvek_zqst_5 : Allies    ");
    EXPECT_FLOAT_EQ(items[2]->getPosition()[1], items[1]->getPosition()[1] + height(items[1]));

    // Companion 3's only ability waits for bit 0: the view is hidden.
    gallery_.onInputEnd(1, menu::MenuBase::kInputBack);
    openEntry(gallery_, 1, 2);
    GuiNode* hidden = page(info(gallery_, 2), 3);
    gallery_.setupQuarnel(hidden);
    EXPECT_TRUE(copies(below(hidden, "slv_vessik")).empty());
    EXPECT_FALSE(shown(below(hidden, "slv_vessik")));
}

} // namespace
} // namespace dravel::test::menus::talvek
