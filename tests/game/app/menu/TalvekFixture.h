/*
 * Builds a whole menu layout and its data tables as text, so that tests run the real menu code
 * over known input. Small helpers return XML fragments that are nested into pages, information
 * nodes and at last the layer, while the row helpers produce the tables. The fixture installs the
 * tables and publishes its two game data roots in `SetUp`, and `open` then parses a fresh layer
 * for one menu. Tests usually write progress through `system`, call `open`, then `openEntry`, and
 * read nodes back with the lookup helpers. Heights and names set in the fragments are repeated in
 * the tests' expectations, so both change together.
 */
#pragma once
// The companion encyclopedia over a small layout and ten TALVEK_DATA rows:
// the layout has the eleven information nodes (each opening and closing
// with "in_start" and "out_start", its tab "tab_page" over the status,
// description, skill and ability pages with their templates) and the eleven
// buttons of "grp_btn"; the rows carry ids 1 to 10 with equal and distinct
// `sort` values, the wide companion id 7, PATRON_DATA rows 1 to 9 and the
// PICTURE_FLAG row of one unlocking picture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "SansFont.h"
#include "dravel/epk/autogen/PATRON_DATA.h"
#include "dravel/epk/autogen/PICTURE_FLAG.h"
#include "dravel/epk/autogen/TALVEK_DATA.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTabComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::talvek {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
using tvn::gui::GuiNode;
using Cells = std::map<std::string, std::string>;

inline std::string sizeXml(int w, int h)
{
    return "<Size><W>" + std::to_string(w) + "</W><H>" + std::to_string(h) + "</H></Size>";
}

// The width is fixed at 100 and `NoTexture` leaves the node without an asset of its own. The
// height matters where items are stacked: the skill template passes 64 and the ability template
// 80, and the tests add up those numbers.
inline std::string imageXml(const char* name, int h = 40)
{
    return std::string("<ImageNode><Name>") + name + "</Name>" + sizeXml(100, h) +
           "<Children/><NoTexture>true</NoTexture></ImageNode>";
}

// Multi-line and wrapping at a width of 300, so the laid-out height depends on the text. The tests
// therefore measure "text" nodes instead of expecting a constant. The font name has to be one the
// manager knows; `SetUp` installs it.
inline std::string textXml(const char* name, int h = 20)
{
    return std::string("<TextNode><Name>") + name + "</Name>" + sizeXml(300, h) +
           "<Children/><FontName>sans</FontName><FontSize>16</FontSize><MultiLine>true</MultiLine>"
           "<Wapping>true</Wapping></TextNode>";
}

// `children` is pasted in unescaped, so it has to be well-formed XML already; an empty string
// gives a component without children.
inline std::string componentXml(const char* name, const std::string& children, int h = 50)
{
    return std::string("<ComponentNode><Name>") + name + "</Name>" + sizeXml(300, h) + "<Children>" + children +
           "</Children></ComponentNode>";
}

// Gives each label two frames, a Play key and a Stop key named with "_end". For {"in_start",
// "out_start"} the keys are in_start at 0, in_start_end at 1, out_start at 2 and out_start_end at
// 3, so playing one label stops before the next begins.
inline std::string timelineXml(const std::vector<const char*>& labels)
{
    std::string keys;
    int frame = 0;
    for (const char* label : labels) {
        keys += "<AnimationKey><Frame>" + std::to_string(frame) + "</Frame><LabelType>Play</LabelType><Label>" + label +
                "</Label></AnimationKey><AnimationKey><Frame>" + std::to_string(frame + 1) +
                "</Frame><LabelType>Stop</LabelType><Label>" + label + "_end</Label></AnimationKey>";
        frame += 2;
    }
    // The `xsi` prefix is bound on the `Layer` element in `talvekLayer`, so this fragment has to
    // end up inside that element.
    return "<TimeLine><Fps>30</Fps><KeyFrameListContainer><AnimationKeyFrameListBase xsi:type=\"Labelefqo=N\"><Keys>" +
           keys + "</Keys></AnimationKeyFrameListBase></KeyFrameListContainer></TimeLine>";
}

// A scroll view 300 wide and `h` tall over the content `children`.
inline std::string scrollXml(const char* name, const std::string& children, int h = 200)
{
    // `ViewName` and `CollisionName` refer to the two children by name, so each pair changes
    // together. The content node starts as tall as the scroll view itself; items the menu adds go
    // below "view", which is where the tests look for copies.
    return std::string("<ScrollviewComponentNode><Name>") + name + "</Name>" + sizeXml(300, h) +
           "<Children><ComponentNode><Name>view</Name>" + sizeXml(300, h) + "<Children>" + children +
           "</Children></ComponentNode><CollisionNode><Name>hit</Name>" + sizeXml(300, h) +
           "</CollisionNode></Children><ViewName>view</ViewName><CollisionName>hit</CollisionName>"
           "</ScrollviewComponentNode>";
}

// Gauge n fills its front "bar"; its "anim" has the effect "play".
inline std::string gaugeXml(int n)
{
    // With a maximum of 1 a gauge's value equals its fraction. The effect lasts 0.5, so a single
    // `onPreUpdate(1.0f)` in a test takes it past its end.
    return "<GaugeComponentNode><Name>gauge" + std::to_string(n) + "</Name>" + sizeXml(100, 10) +
           "<Children><ImageNode><Name>bar</Name>" + sizeXml(100, 10) +
           "<Children/><NoTexture>true</NoTexture></ImageNode><ImageNode><Name>anim</Name>" + sizeXml(10, 10) +
           "<Children/><NoTexture>true</NoTexture>" + timelineXml({"play"}) +
           "</ImageNode></Children><FrontName>bar</FrontName><DefaultMax>1</DefaultMax>"
           "<DefaultEffectTime>0.5</DefaultEffectTime><DefaultEffectType>Linear</DefaultEffectType>"
           "</GaugeComponentNode>";
}

inline std::string statusPageXml()
{
    // Six sets of seven gauges. The names gauge1 to gauge7 and "txt_rank" recur in every set, so a
    // lookup has to start from its "gaugeset" node; one started from the page could not tell the
    // sets apart.
    std::string gauges;
    for (int set = 1; set <= 6; ++set) {
        std::string sets = textXml("txt_rank");
        for (int n = 1; n <= 7; ++n) {
            sets += gaugeXml(n);
        }
        gauges += "<ComponentNode><Name>gaugeset" + std::to_string(set) + "</Name><Children>" + sets +
                  "</Children></ComponentNode>";
    }
    return componentXml("page1", imageXml("chara_pic_a") + imageXml("chara_pic_b") + textXml("txt_name") +
                                     textXml("txt_1") + textXml("txt_2") + textXml("txt_3") + textXml("txt_4") +
                                     textXml("txt_5") + componentXml("info", "") + componentXml("status", gauges));
}

inline std::string skillPageXml()
{
    // The templates sit in "origin_skill" beside the scroll view, which starts empty, so whatever
    // a test finds in the view was put there by the menu. With a heading of 30 and a first item of
    // height h, the second item is expected at 30 + h.
    const std::string origin =
        componentXml("origin_title", textXml("txt_title", 30), 30) +
        componentXml("origin_info", imageXml("chara_pic_b", 64) + textXml("txt_name", 24) + textXml("text"));
    return componentXml("page3", scrollXml("slv_skill", "") + "<WidgetNode><Name>origin_skill</Name><Children>" +
                                     origin + "</Children></WidgetNode>");
}

inline std::string abilityPageXml()
{
    // The same template names as on the skill page, so they have to be looked up below this page's
    // own "origin_vessik". The picture group is 80 tall and the "info" group 60, which with the
    // text and a margin of 10 gives the item height the tests expect.
    const std::string origin =
        componentXml("origin_title", textXml("txt_title", 30), 30) +
        componentXml("origin_info",
                     componentXml("grp_img", imageXml("chara_pic_zq", 80), 80) +
                         componentXml("info", textXml("txt_name") + textXml("txt_ruby") + textXml("txt_status"), 60) +
                         textXml("text"));
    return componentXml("page4", scrollXml("slv_vessik", "") + "<WidgetNode><Name>origin_vessik</Name><Children>" +
                                     origin + "</Children></WidgetNode>");
}

inline std::string tabButtonXml(int index)
{
    // Button 0 alone starts toggled down, matching the status page that comes first in the tab.
    return "<ButtonComponentNode><Name>t" + std::to_string(index) + "</Name>" + sizeXml(40, 20) +
           "<Children><CollisionNode><Name>hit</Name>" + sizeXml(40, 20) +
           "</CollisionNode></Children><TextName>none</TextName><CollisionName>hit</CollisionName>"
           "<IsUseToggle>true</IsUseToggle><IsToggleDown>" +
           (index == 0 ? "true" : "false") + "</IsToggleDown></ButtonComponentNode>";
}

inline std::string infoXml(int n)
{
    std::string tabs;
    for (int i = 0; i < 4; ++i) {
        tabs += tabButtonXml(i);
    }
    // Page order is part of the contract: `page` takes 0 for status, 1 for description, 2 for
    // skills and 3 for abilities, and the four tab buttons follow the same order. The
    // description's view is 100 tall instead of the default 200, so that companion 5's long text
    // exceeds it.
    const std::string tab =
        "<TabComponentNode><Name>tab_page</Name><ButtonSetName>set</ButtonSetName><Children>"
        "<ButtonSetComponentNode><Name>set</Name><Children>" +
        tabs + "</Children></ButtonSetComponentNode>" + statusPageXml() +
        componentXml("page2", scrollXml("slv_detail", textXml("text"), 100)) + skillPageXml() + abilityPageXml() +
        "</Children></TabComponentNode>";
    // Two digits, counted from 1: n = 4 gives "talvek_info04". `info` formats its lookup the same
    // way, so the two formats have to stay equal.
    return "<WidgetNode><Name>" + mirel::app::view::layoutnodes::numbered("talvek_info%02d", n) + "</Name><Children>" +
           imageXml("tarot") + imageXml("tarot_b") + componentXml("button1", "") + tab + "</Children>" +
           timelineXml({"in_start", "out_start"}) + "</WidgetNode>";
}

inline std::string buttonXml(int n)
{
    // The "image" child names the asset "talvektxt01", which `talvekLayer` defines. The action
    // parameter carries the button's own number, for example "sel_btn_03" for "btn_03".
    return "<ButtonComponentNode><Name>" + mirel::app::view::layoutnodes::numbered("btn_%02d", n) + "</Name>" +
           sizeXml(200, 40) + "<Children>" + imageXml("select") +
           "<ImageNode><Name>image</Name><Children/><ImageAssetLabel>talvektxt01</ImageAssetLabel></ImageNode>"
           "<CollisionNode><Name>hit</Name>" +
           sizeXml(200, 40) + "</CollisionNode></Children><TextName>none</TextName><CollisionName>hit</CollisionName>" +
           "<ActionParam>" + mirel::app::view::layoutnodes::numbered("sel_btn_%02d", n) +
           "</ActionParam></ButtonComponentNode>";
}

inline std::string talvekLayer()
{
    std::string chips;
    for (int n = 0; n < 10; ++n) {
        // Ten chips of 200 by 40 stacked downwards: chip 0 at Y 0, chip 9 at Y 360. Each has the
        // size of a button.
        chips +=
            "<Chip><Position><X>0</X><Y>" + std::to_string(n * 40) + "</Y></Position>" + sizeXml(200, 40) + "</Chip>";
    }
    std::string infos;
    std::string buttons;
    for (int n = 1; n <= 11; ++n) {
        infos += infoXml(n);
        buttons += buttonXml(n);
    }
    return "<Layer xmlns:xsi=\"x\"><ImageAssets><Asset><ChipList>" + chips +
           "</ChipList><Label>talvektxt01</Label><Path>talvektxt01.png</Path></Asset></ImageAssets><Widgets>"
           "<WidgetNode><Name>menu_root</Name><Children><WidgetNode><Name>talvek</Name><Children>" +
           infos + "</Children></WidgetNode><WidgetNode><Name>grp_btn</Name><Children>" + buttons +
           "</Children></WidgetNode></Children></WidgetNode><WidgetNode><Name>menu_signal</Name><Children/>"
           "</WidgetNode></Widgets></Layer>";
}

// A row of TALVEK_DATA with the given cells, the others empty (0 for
// numbers).
inline std::string talvekRow(const Cells& cells)
{
    // Walks the table's own header, a run of `key=type::` fields, so the cells come out in column
    // order whatever the order in `cells`. A key that the header lacks is dropped without an
    // error, so a misspelt column name shows up as a default value.
    const std::string header = dravel::epk::autogen::EpkTalvekData::kCanonicalHeader;
    std::string row;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = header.find("::", start);
        const std::size_t equals = header.find('=', start);
        // Ends the walk at the text after the last field, where no "::" follows, or at a field
        // that has no '=' of its own before its "::".
        if (end == std::string::npos || equals == std::string::npos || equals > end) {
            break;
        }
        const std::string key = header.substr(start, equals - start);
        const std::string type = header.substr(equals + 1, end - equals - 1);
        const auto cell = cells.find(key);
        // A field `sort=i::` without a cell adds "0::", and one of a type other than "i" or "r"
        // adds just "::". Each column keeps its separator, so later columns do not shift.
        row += (cell != cells.end() ? cell->second : (type == "i" || type == "r" ? "0" : "")) + "::";
        start = end + 2;
    }
    return row + "\n";
}

// Ids 1 to 10 in table order; sorted: 10 (5), 2 (10), 3 and 4 (20 both), 1
// (30), 5, 6, 7 (the wide one), 8, 9. Companion 2 names no existing patron;
// companion 1 has skills and abilities of every kind.
inline std::string talvekRows()
{
    // Indexed by id - 1, so companion 1 has 30 and companion 10 has 5. The menu decides which rows
    // it lists: the detail tests find companion 2 at position 0 although companion 10 sorts lower.
    const int sorts[10] = {30, 10, 20, 20, 40, 50, 60, 70, 80, 5};
    std::string rows = dravel::epk::autogen::EpkTalvekData::kCanonicalHeader;
    for (int id = 1; id <= 10; ++id) {
        const std::string k = std::to_string(id);
        // Height and weight derive from the id, so companion 1 reads "151cm 41kg". The five
        // `stat_` cells and `quarnel` feed gauge sets 1 to 6 in that order. Patron 12 lies beyond
        // the nine rows of `patronRows`, which gives the case of a patron without a name.
        Cells cells{{"id", k},
                    {"label", "c" + k},
                    {"sort", std::to_string(sorts[id - 1])},
                    {"role_name", "Role " + k},
                    {"name", "Name " + k},
                    {"patron", id == 2 ? "12" : "3"},
                    {"sex", "Sex " + k},
                    {"height", std::to_string(150 + id)},
                    {"weight", std::to_string(40 + id)},
                    {"attr", "Attr " + k},
                    {"stat_a", "A++"},
                    {"stat_b", "B+"},
                    {"stat_c", "EX"},
                    {"stat_d", "??"},
                    {"stat_e", "E"},
                    {"quarnel", "A"},
                    {"detail", id == 5 ? "Companion five has a story that runs over many lines of the "
                                         "description, far longer than the view that holds it, so that the "
                                         "reader scrolls down through it: line after line after line after "
                                         "line after line after line after line after line after line."
                                       : "Detail " + k},
                    {"role_skill_name_1", "Role skill " + k},
                    {"role_skill_1", "Role text"},
                    {"role_skill_filename_1", "role" + k}};
        if (id == 1) {
            // `insert` keeps a key that is already in the map, so these cells may only add
            // columns; changing one set above needs an assignment. Ability index -1 shows without
            // any bit, while index 2 needs bit 2, a mask of 0b100. Ability 2 has range, target
            // count and defence target together, to show that the defence target replaces the
            // other two, and no type, which its status line then leaves out.
            cells.insert({{"role_skill_name_2", "Second role"},
                          {"role_skill_2", "Second role text"},
                          {"role_skill_filename_2", "role1b"},
                          {"role_skill_unlock_2", "pic_unlock"},
                          {"role_skill_unlock_filename_2", "role1b_open"},
                          {"skill_name_1", "Skill one"},
                          {"skill_1", "First skill"},
                          {"skill_filename_1", "skill1"},
                          {"skill_name_2", "Skill two"},
                          {"skill_2", "Second skill"},
                          {"skill_filename_2", "skill2"},
                          {"skill_name_3", "Skill three"},
                          {"skill_3", "Third skill"},
                          {"skill_filename_3", "skill3"},
                          {"zq_index_1", "-1"},
                          {"zq_filename_1", "zq1"},
                          {"zq_name_1", "Always"},
                          {"zq_sub_1", "al-ways"},
                          {"zq_rank_1", "A"},
                          {"zq_type_1", "Attack"},
                          {"zq_range_1", "Far"},
                          {"zq_capture_1", "3"},
                          {"zq_explanation_1", "Always there."},
                          {"zq_index_2", "2"},
                          {"zq_filename_2", "zq2"},
                          {"zq_name_2", "Guard"},
                          {"zq_rank_2", "B"},
                          {"zq_range_2", "Near"},
                          {"zq_capture_2", "1"},
                          {"zq_def_target_2", "Allies"},
                          {"zq_explanation_2", "Once used."}});
        }
        if (id == 3) {
            // Index 0 waits for bit 0 of the mask and is this companion's sole ability, so with
            // the bit clear its ability list is empty.
            cells.insert({{"zq_index_1", "0"}, {"zq_name_1", "Hidden"}, {"zq_explanation_1", "Needs its bit."}});
        }
        rows += talvekRow(cells);
    }
    return rows;
}

inline std::string patronRows()
{
    std::string rows = dravel::epk::autogen::EpkPatronData::kCanonicalHeader;
    for (int n = 1; n <= 9; ++n) {
        // Row 3 reads "3::p3::Patron 3::". The patron cell of TALVEK_DATA is matched by this
        // number, whereas the tests expect a `currentpatron` of 4 to show "Patron 5".
        rows += std::to_string(n) + "::p" + std::to_string(n) + "::Patron " + std::to_string(n) + "::\n";
    }
    return rows;
}

// Holds the gallery menu and the story menu over one shared set of tables and game data. The game
// data roots are reached through global instance pointers, so `SetUp` and `TearDown` have to stay
// paired.
class TalvekTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables_.add("talvek_data", &gamedata::ResidentEpkPacks::talvekData, talvekRows());
        tables_.add("patron_data", &gamedata::ResidentEpkPacks::patronData, patronRows());
        // The picture that unlocks companion 1's second role skill's picture.
        tables_.add("picture_flag", &gamedata::ResidentEpkPacks::pictureFlag,
                    std::string(dravel::epk::autogen::EpkPictureFlag::kCanonicalHeader) + "1::pic_unlock::::0::\n");
        // A fatal failure here ends `SetUp` and skips the test body, but `TearDown` still runs, so
        // it has to cope with a fixture that is only partly set up.
        ASSERT_TRUE(tables_.loaded());
        gamedata::zym::GameDataRoot::setInstance(&product_);
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        menu::MenuApi::initialize();
        // Has to match the section name that `configure` writes around its keys.
        dravel::fw::util::DravelConfig::setAppSectionName("zym2");
        manager_->setRootPath("/gui", "");
        installSansFont(*manager_, files_.access);
    }
    void TearDown() override
    {
        // Both menus let go of their layouts before the references below are dropped. The cast
        // gives the braced list a single element type; with two different pointer types it would
        // not compile.
        for (menu::MenuGalleryTalvek* menu : {&gallery_, static_cast<menu::MenuGalleryTalvek*>(&story_)}) {
            menu->onTerm();
            menu->releaseLayout();
        }
        layouts_[0] = MenuRef();
        layouts_[1] = MenuRef();
        manager_->getFontManager()->terminate();
        // Settings loaded by `configure` are global and would otherwise carry over into the next
        // test.
        dravel::fw::util::DravelConfig::unload();
        dravel::fw::util::DravelConfig::setAppSectionName("");
        menu::MenuApi::initialize();
        // The roots are members of this fixture, so the global pointers would dangle once it is
        // destroyed.
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
        gamedata::zym::GameDataRoot::setInstance(nullptr);
    }
    // Sets `menu` up over a fresh layout of its name.
    void open(menu::MenuGalleryTalvek& menu)
    {
        // Ending the previous set-up first lets a test call this repeatedly on one menu. It has to
        // precede the assignment to `layout`, which drops the reference to the old layout.
        menu.onTerm();
        menu.releaseLayout();
        // Slot 0 belongs to `gallery_` and any other menu uses slot 1, so the two can be open side
        // by side.
        MenuRef& layout = layouts_[&menu == &gallery_ ? 0 : 1];
        layout = makeMenuWithLayerText(*manager_, files_.access, menu.layoutName().c_str(), talvekLayer());
        menu.storeLayout(layout.get());
        menu.onLoaded();
        menu.attachLayout(layout.get());
    }
    static void configure(const std::string& keys)
    {
        // Replaces the earlier settings instead of adding to them. Each key needs its own line
        // break: "a: true\n" becomes a section with one line, and an empty string gives an empty
        // section. A failed assertion leaves this helper but not the calling test.
        dravel::fw::util::DravelConfig::unload();
        ASSERT_TRUE(dravel::fw::util::DravelConfig::load("zym2 {\n" + keys + "}\n"));
    }
    GuiNode* node(const menu::MenuGalleryTalvek& menu, const char* name) const { return menu.findChild(name); }
    GuiNode* info(const menu::MenuGalleryTalvek& menu, int n) const
    {
        return menu.findChild(mirel::app::view::layoutnodes::numbered("talvek_info%02d", n).c_str());
    }
    GuiNode* button(const menu::MenuGalleryTalvek& menu, int n) const
    {
        return menu.findChild(mirel::app::view::layoutnodes::numbered("btn_%02d", n).c_str());
    }
    // Page `index` of the information node's tab.
    static GuiNode* page(GuiNode* infoNode, int index)
    {
        // A missing tab or page gives null, which `below`, `textOf` and `shown` accept, so chained
        // lookups report a failed expectation instead of crashing.
        tvn::gui::IGuiTabComponent* tab = menu::MenuApi::findTabNode(infoNode, "tab_page");
        tvn::gui::IGuiNode* found = tab != nullptr ? tab->getPage(index) : nullptr;
        return found != nullptr ? found->getNode() : nullptr;
    }
    static GuiNode* below(GuiNode* parent, const char* name)
    {
        return parent != nullptr ? mirel::app::view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
    }
    static std::string textOf(GuiNode* node)
    {
        return node != nullptr && node->asTextFace() != nullptr ? node->asTextFace()->getText() : "<none>";
    }
    // Reads the node's own flag, so nodes on a page that is not selected can be checked too. False
    // stands for a missing node as well as a hidden one.
    static bool shown(GuiNode* node) { return node != nullptr && node->isVisibleIgnoringParent(); }
    // Opens the entry at `position` and lets its opening animation end.
    void openEntry(menu::MenuGalleryTalvek& menu, std::int32_t position, int infoNumber)
    {
        // The end of the animation is reported by hand because no frames run here; until then the
        // menu keeps its back input locked. `infoNumber` has to be the node that shows `position`,
        // such as 4 for position 3.
        menu.changeTalvek(position);
        menu.onEndAnimation(info(menu, infoNumber), orlet::OlQID("in_start"));
    }
    gamedata::zym::TalvekSystemEntry& system(std::int32_t slot)
    {
        // A reference into the published root, so a write reaches the menu the next time it reads
        // the entry. Slots count from 0: slot 0 is companion 1 and slot 4 companion 5.
        return product_.system.statusChara[static_cast<std::size_t>(slot)];
    }
    gamedata::zym::TalvekContextEntry& play(std::int32_t slot)
    {
        return product_.context.statusChara[static_cast<std::size_t>(slot)];
    }

    resident::InstalledTables tables_;
    gamedata::zym::GameDataRoot product_;
    gamedata::cmn::GameDataRoot common_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    // Declared before the layouts and the menus, so it is destroyed after them.
    ManagerPtr manager_ = makeInitializedManager();
    MenuRef layouts_[2];
    mirel::app::frame::MainFrame frame_{1280, 720};
    menu::MenuGalleryTalvek gallery_;
    menu::MenuGalleryTalvekH story_;
};

} // namespace dravel::test::menus::talvek
