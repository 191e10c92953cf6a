// The tool's GUI inspection against a real GUI system with one loaded menu:
// layer "h" with the widgets w1 and w2. w1 holds a tagged panel with the
// text t1 (too wide for its box), the text t2 and a nested widget node whose
// own node is also named "panel"; w2 holds the text t3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tvngui/menu/MenuTestSupport.h"
#include "../../tvngui/text/TextNodeScene.h"
#include "CapturingSink.h"
#include "R2velHandlerBridge.h"
#include "tvn/gui/GuiSystem.h"

namespace {

using dravel::test::R2velHandlerBridge;
using tvn::gui::GuiNode;

// The box height and font size are fixed, so the width alone decides whether the text fits.
std::string textNode(const char* name, int width)
{
    return std::string("<TextNode><Name>") + name + "</Name><Size><W>" + std::to_string(width) +
           "</W><H>100</H></Size><Children></Children><FontName>sans</FontName><FontSize>20</FontSize></TextNode>";
}

// Each text node gets the same twelve letters in SetUp. At font size 20 they overflow the 30 of t1
// and fit the 600 of t2 and t3, so exactly one node belongs in the error report.
const std::string kLayer =
    "<Layer><ResolutionWidth>1280</ResolutionWidth><ResolutionHeight>960</ResolutionHeight>"
    "<Widgets><WidgetNode><Name>w1</Name><Children>"
    "<ComponentNode><Name>panel</Name><Tag>deco</Tag><Children>" +
    textNode("t1", 30) + "</Children></ComponentNode>" + textNode("t2", 600) +
    "<WidgetNode><Name>inner</Name><Tag>deco</Tag><Children><ImageNode><Name>panel</Name>"
    "</ImageNode></Children></WidgetNode></Children></WidgetNode>"
    "<WidgetNode><Name>w2</Name><Children>" +
    textNode("t3", 600) + "</Children></WidgetNode></Widgets></Layer>";

class R2velGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        system_ = tvn::gui::GuiSystem::getInstance(0);
        // No font workers here, and setSynchronous() on each text below, so the tests can read the
        // layout without waiting for another thread.
        system_->setFontWorkerCount(0);
        manager_ = system_->createGuiManager();
        // The files live in memory and must be there before they are asked for: the font and its
        // list before loadFontConfigByName(), the menu and its layer before loadMenu().
        files_.access.files["/fonts/sans.ttf"] = dravel::test::fileBytes(dravel::test::kSansPath);
        files_.access.files["/fonts/Font.cfg"] =
            "<Config><FontParamList><FontParam><Label>sans</Label><File>sans.ttf</File></FontParam>"
            "</FontParamList></Config>";
        manager_->getFontManager()->initialize();
        manager_->getFontManager()->loadFontConfigByName("/fonts/Font.cfg", 0);
        manager_->setScreenSize(1280, 960, 0, 0);
        // Names are looked up below this root: loadMenu("m") needs /gui/frame/m.xml, whose layer
        // "h" is /gui/layers/h.gut.
        manager_->setRootPath("/gui", "");
        files_.access.files["/gui/frame/m.xml"] = dravel::test::menu::menuXml("<hLayer><layer>h</layer></hLayer>");
        files_.access.files["/gui/layers/h.gut"] = kLayer;
        menu_ = manager_->loadMenu("m");
        ASSERT_NE(menu_, nullptr);
        std::vector<tvn::gui::IGuiTextNode*> texts;
        menu_->collectText(texts, orlet::OlQID());
        ASSERT_EQ(texts.size(), 3u);
        for (tvn::gui::IGuiTextNode* text : texts) {
            text->setSynchronous(true);
            text->setText("ABCDEFGHIJKL");
        }
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion, so the manager may still be
        // null.
        if (manager_ != nullptr) {
            manager_->getFontManager()->terminate();
        }
        // Destroying the system also leaves the process without one, which R2velGuiAbsent
        // requires.
        tvn::gui::GuiSystem::destroyInstance();
    }

    // The node named `name` below the widget `widget` (the widget itself
    // for an empty name).
    GuiNode* node(const char* widget, const char* name = "")
    {
        for (tvn::gui::IGuiWidgetNode* face : collectWidgets()) {
            GuiNode* root = face->getNode();
            if (std::string(root->getName().c_str()) != widget) {
                continue;
            }
            if (*name == '\0') {
                return root;
            }
            std::vector<GuiNode*> all;
            // Collects the whole subtree, nested widget nodes and their insides included, and
            // takes the first node with the name. For "panel" under w1 that is one of two.
            root->collectNodesByTag(tvn::gui::GuiNodeKind::Node, orlet::OlQID(), all);
            for (GuiNode* each : all) {
                if (std::string(each->getName().c_str()) == name) {
                    return each;
                }
            }
        }
        ADD_FAILURE() << "no node " << widget << "/" << name;
        return nullptr;
    }
    std::vector<tvn::gui::IGuiWidgetNode*> collectWidgets()
    {
        std::vector<tvn::gui::IGuiWidgetNode*> faces;
        menu_->collectWidget(faces, orlet::OlQID());
        return faces;
    }

    dravel::test::ScopedMemoryFiles files_;
    // These three are borrowed pointers that end with destroyInstance(). TearDown runs before the
    // members are destroyed, so tool_ outlives the GUI it inspects and must not touch it again.
    tvn::gui::GuiSystem* system_ = nullptr;
    tvn::gui::GuiManager* manager_ = nullptr;
    tvn::gui::GuiMenu* menu_ = nullptr;
    const dravel::test::ScopedLogThreshold threshold_{orlet::OlLogLevel::Debug};
    dravel::test::CapturingSink sink_;
    R2velHandlerBridge tool_;
};

TEST_F(R2velGui, WidgetListAndShowHide)
{
    // The body is layer, widget and flag, separated by tabs.
    EXPECT_EQ(tool_.reply("tvnguiShowHide", "h\tw2\t0"), "ok");
    EXPECT_FALSE(node("w2")->isShownByParent());
    EXPECT_TRUE(sink_.contains("widget w2 : hide"));
    EXPECT_EQ(tool_.reply("tvnguiGetInfo"), "ok");
    // After the leading 1 comes the number of widgets, 2, then layer, name and shown flag for
    // each. w2 was hidden by the tool and is still listed, with 0.
    EXPECT_EQ(tool_.takeLongMessage("STDCMD_GetGList"), "1\t2\th\tw1\t1\th\tw2\t0");
    EXPECT_TRUE(sink_.contains("get gui list > send ok"));

    struct Case {
        const char* body;
        bool shown;
    };
    // The flag is read as a leading number and anything but 0 shows: "  -3x" is -3, while "x" has
    // no digits and counts as 0. Further fields are ignored. The last case leaves w2 hidden for
    // the checks that follow.
    for (const Case c : {Case{"h\tw2\t7", true}, Case{"h\tw2\t  -3x", true}, Case{"h\tw2\tx", false},
                         Case{"h\tw2\t+1\textra", true}, Case{"h\tw2\t0", false}}) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(tool_.reply("tvnguiShowHide", c.body), "ok");
        EXPECT_EQ(node("w2")->isShownByParent(), c.shown);
    }
    // Nothing matches, or too few fields: "ok" and no change.
    for (const char* body : {"H\tw2\t1", "h\tW2\t1", "h\tw2", "", "h\tw2\t"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(tool_.reply("tvnguiShowHide", body), "ok");
        EXPECT_FALSE(node("w2")->isShownByParent());
    }

    // A widget hidden itself is left out; none left gives "skip".
    node("w1")->hide(true);
    EXPECT_EQ(tool_.reply("tvnguiGetInfo"), "ok");
    EXPECT_EQ(tool_.takeLongMessage("STDCMD_GetGList"), "1\t1\th\tw2\t0");
    // The tool's flag is set to shown again first, so the "skip" below can come from the node's
    // own switch alone.
    EXPECT_EQ(tool_.reply("tvnguiShowHide", "h\tw2\t1"), "ok");
    node("w2")->hide(true);
    EXPECT_EQ(tool_.reply("tvnguiGetInfo"), "ok");
    EXPECT_EQ(tool_.takeLongMessage("STDCMD_GetGList"), "1\tskip");
}

TEST_F(R2velGui, ShowHideDetailNodesNotWidgets)
{
    // By name: every non-widget node of that name, never a widget node, but
    // the insides of a nested widget node can match.
    EXPECT_EQ(tool_.reply("tvnguiShowHideD", "h\tw1\t\tpanel\t0"), "ok");
    std::vector<GuiNode*> panels;
    node("w1")->collectNodesByTag(tvn::gui::GuiNodeKind::Node, orlet::OlQID(), panels);
    int hidden = 0;
    for (GuiNode* each : panels) {
        if (std::string(each->getName().c_str()) == "panel") {
            EXPECT_FALSE(each->isShownByParent());
            ++hidden;
        }
    }
    // The component node directly in w1 and the image node inside "inner".
    EXPECT_EQ(hidden, 2);
    EXPECT_TRUE(node("w1")->isShownByParent());

    // By tag: the tagged widget node "inner" stays; the panel matches tag and
    // name, so it is set and logged twice.
    sink_.clear();
    // Tag and name are two separate passes. The tag pass sets the tagged panel, the name pass sets
    // that panel again and the nested one: 1 + 2 = 3 log lines.
    EXPECT_EQ(tool_.reply("tvnguiShowHideD", "\t\tdeco\tpanel\t1"), "ok");
    EXPECT_TRUE(node("w1", "inner")->isShownByParent());
    const std::vector<std::string> texts = sink_.texts();
    // A captured line may or may not end in a newline, so both forms are counted and added.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "node panel : show\n") +
                  std::count(texts.begin(), texts.end(), "node panel : show"),
              3)
        << "the tagged panel twice, the nested one once";

    // Only exactly 1 shows; the widgets themselves when both node fields
    // are empty.
    EXPECT_EQ(tool_.reply("tvnguiShowHideD", "h\t\t\t\t2"), "ok");
    EXPECT_FALSE(node("w1")->isShownByParent());
    EXPECT_FALSE(node("w2")->isShownByParent());
    EXPECT_TRUE(sink_.contains("widget w2 : hide"));
    EXPECT_EQ(tool_.reply("tvnguiShowHideD", "h\tw2\t\t\t1"), "ok");
    EXPECT_TRUE(node("w2")->isShownByParent());
    EXPECT_FALSE(node("w1")->isShownByParent());

    // Refusals, each with its message and "ok".
    struct Refusal {
        const char* body;
        const char* message;
    };
    // An empty flag counts as a missing one. The layer is looked up before the widget, and each
    // failure names the field that did not match.
    for (const Refusal r : {Refusal{"h\tw1\t\tpanel", "tag指定 : パラメータが足りない"},
                            Refusal{"h\tw1\t\tpanel\t", "tag指定 : パラメータが足りない"},
                            Refusal{"x\tw1\t\tpanel\t1", "tag指定 : 該当 gut がみつからない [x]"},
                            Refusal{"h\tnone\t\tpanel\t1", "tag指定 : 該当 widget がみつからない [none]"}}) {
        SCOPED_TRACE(r.body);
        // The first two cases expect the same message, so the line of the first must not satisfy
        // the second.
        sink_.clear();
        EXPECT_EQ(tool_.reply("tvnguiShowHideD", r.body), "ok");
        EXPECT_TRUE(sink_.contains(r.message));
    }
}

TEST_F(R2velGui, ErrorTextReportFormat)
{
    EXPECT_EQ(tool_.reply("tvnguiGetErrTxt"), "ok");
    // One blank per level indents the path w1, panel, t1. Then comes the part of the text that
    // does not fit: the box holds "A", so eleven letters are reported. t2 and t3 fit and do not
    // appear.
    EXPECT_EQ(tool_.takeLongMessage("STDCMD_GetETList"), "1\t3\t3\tw1\t panel\t  t1\tBCDEFGHIJKL\th\tskip\tskip\t");
    EXPECT_TRUE(sink_.contains("get gui list > send ok"));

    // The views switch on for the exact text "1" only.
    for (const char* command : {"tvnguiViewWire", "tvnguiViewErrTxt"}) {
        SCOPED_TRACE(command);
        // Reads the switch that belongs to the command from the manager itself, since the reply is
        // "ok" either way.
        const auto flag = [this, command] {
            return std::string(command) == "tvnguiViewWire" ? manager_->isDebugDrawEnabled()
                                                            : manager_->isOverflowCheck();
        };
        EXPECT_EQ(tool_.reply(command, "1"), "ok");
        EXPECT_TRUE(flag());
        for (const char* off : {"01", "true", "", "1 "}) {
            // Switched on again before each value, so that every one of them has to do the
            // switching off.
            EXPECT_EQ(tool_.reply(command, "1"), "ok");
            EXPECT_EQ(tool_.reply(command, off), "ok");
            EXPECT_FALSE(flag()) << off;
        }
    }
}

TEST(R2velGuiAbsent, RepliesStayEmptyWithoutAGuiSystem)
{
    // A precondition, not a result: a system left over from another test would make the checks
    // below meaningless.
    ASSERT_EQ(tvn::gui::GuiSystem::instance(), nullptr);
    R2velHandlerBridge tool;
    for (const char* command :
         {"tvnguiGetInfo", "tvnguiShowHide", "tvnguiViewWire", "tvnguiGetErrTxt", "tvnguiViewErrTxt"}) {
        EXPECT_EQ(tool.reply(command, "h\tw1\t1"), "(empty)") << command;
    }
    // This command answers "ok" even without a system, unlike the five above.
    EXPECT_EQ(tool.reply("tvnguiShowHideD", "h\tw1\t\t\t1"), "ok");
    EXPECT_FALSE(tool.takeLongMessage("STDCMD_GetGList"));

    // A system without a manager has no front menu.
    tvn::gui::GuiSystem::getInstance(0);
    // Once a system exists the requests are accepted, and the list goes out with 0 in front
    // instead of being withheld.
    EXPECT_EQ(tool.reply("tvnguiGetInfo"), "ok");
    EXPECT_EQ(tool.takeLongMessage("STDCMD_GetGList"), "0");
    EXPECT_EQ(tool.reply("tvnguiGetErrTxt"), "ok");
    EXPECT_EQ(tool.takeLongMessage("STDCMD_GetETList"), "0\t");
    // Removed again so that later tests find the process as this one did.
    tvn::gui::GuiSystem::destroyInstance();
}

} // namespace
