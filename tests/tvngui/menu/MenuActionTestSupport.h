#pragma once
// Menu actions over real menus: a manager reading menus "A" (the owner of
// the actions), "B", "C" and "D" from memory, each over a layer of tagged
// root widget nodes, and the actions of one "actions" element loaded for A.
// The bench drives frames as a section would: the manager's update, then
// every action's update.
#include <string>
#include <utility>
#include <vector>

#include "../../support/CapturingSink.h"
#include "../timeline/TimeLineTestSupport.h"
#include "MenuTestSupport.h"
#include "../../../tvngui/src/menu/GuiMenuAction.h"
#include "../../../tvngui/src/menu/GuiMenuFlickAction.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace dravel::test::menu {

// A root widget node "name" with Tag `tag`; with `animated` its timeline
// has "in_start" (frames 0-10) and "out_start" (20-30), otherwise no label.
// With `childTag` it holds an image node (a node without a timeline) of
// that Tag.
struct ActionRoot {
    ActionRoot(std::string name, std::string tag, bool animated = false, std::string childTag = {})
        : name(std::move(name)), tag(std::move(tag)), animated(animated), childTag(std::move(childTag))
    {
    }
    std::string name;
    std::string tag;
    bool animated;
    std::string childTag;
};

inline std::string actionLayerXml(const std::vector<ActionRoot>& roots)
{
    std::string xml = "<Layer><ResolutionWidth>1280</ResolutionWidth><ResolutionHeight>720</ResolutionHeight><Widgets>";
    for (const ActionRoot& root : roots) {
        xml += "<WidgetNode><Name>" + root.name + "</Name><Tag>" + root.tag + "</Tag><Children>";
        if (!root.childTag.empty()) {
            xml += "<ImageNode><Name>" + root.name + "_c</Name><Tag>" + root.childTag + "</Tag></ImageNode>";
        }
        xml += "</Children>";
        if (root.animated) {
            xml += xmlTimeLine(
                {xmlList(kLabelType, {xmlLabel(0, "Play", "in_start"), xmlLabel(10, "Stop", "in_end"),
                                      xmlLabel(20, "Play", "out_start"), xmlLabel(30, "Stop", "out_end")})});
        }
        xml += "</WidgetNode>";
    }
    return xml + "</Widgets></Layer>";
}

struct ActionBench {
    static constexpr float kDesignWidth = 1280.0f;
    static constexpr float kDesignHeight = 720.0f;

    MenuFixture fixture;
    CapturingSink log;
    ScopedLogThreshold threshold{orlet::OlLogLevel::Info};
    tvn::gui::GutDocument document;
    tvn::gui::GuiMenuAction::List actions;
    tvn::gui::GuiMenuFlickAction::List flicks;
    tvn::gui::GuiMenu* owner = nullptr;

    // A's layer holds the given roots; B, C and D one plain root each,
    // tagged "b", "c" and "d". Only A is loaded.
    explicit ActionBench(const std::vector<ActionRoot>& ownRoots = {{"a1", "t1"}})
    {
        addMenu("A", ownRoots);
        addMenu("B", {{"b1", "b"}});
        addMenu("C", {{"c1", "c"}});
        addMenu("D", {{"d1", "d"}});
        owner = fixture.manager->loadMenu("A");
    }

    void addMenu(const std::string& name, const std::vector<ActionRoot>& roots)
    {
        fixture.addMenu(name, menuXml("<hLayer><layer>" + name + "_h</layer></hLayer>"));
        fixture.files.access.files["/gui/layers/" + name + "_h.gut"] = actionLayerXml(roots);
    }

    // `inner` holds the "action" elements of an "actions" element.
    void loadActions(const std::string& inner)
    {
        document.load(store("/gui/actions.xml", "<actions>" + inner + "</actions>"), true);
        tvn::gui::GuiMenuAction::loadList(*owner, *document.findRoot(tvn::gui::gutKey("actions")), actions);
        log.clear();
    }
    void loadFlicks(const std::string& inner)
    {
        document.load(store("/gui/flicks.xml", "<flicks>" + inner + "</flicks>"), true);
        tvn::gui::GuiMenuFlickAction::loadList(*owner, *document.findRoot(tvn::gui::gutKey("flicks")), flicks);
    }

    // What an ActionController does for a click of a button reporting `param`.
    void click(const char* param, std::int32_t flags = 0)
    {
        for (auto& action : actions) {
            if (action->getMode() == tvn::gui::GuiMenuAction::kModeClick) {
                action->execute(qid(param), flags);
            }
        }
    }
    void frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            fixture.manager->update(dt);
            for (auto& action : actions) {
                action->update(dt);
            }
        }
    }

    tvn::gui::GuiTransitionManager& transitions() { return *fixture.manager->getTransitionManager(); }
    tvn::gui::GuiMenu* menu(const char* name) const { return fixture.manager->findMenu(qid(name)); }
    tvn::gui::GuiMenu* load(const char* name) { return fixture.manager->loadMenu(name); }
    // Opens a menu at once.
    tvn::gui::GuiMenu* open(const char* name)
    {
        transitions().pushOpen(qid(name), 0, 0.0f);
        return menu(name);
    }
    tvn::gui::GuiNode* node(const char* menuName, const char* tag)
    {
        std::vector<tvn::gui::IGuiNode*> found;
        menu(menuName)->collectNode(found, qid(tag));
        return found.empty() ? nullptr : found.front()->getNode();
    }
    // Lines logged as `line` (the sink keeps each line's newline).
    int count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& text : log.texts()) {
            n += text == line + "\n" ? 1 : 0;
        }
        return n;
    }
    // Lines that start with `prefix`.
    int countStarting(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& text : log.texts()) {
            n += text.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

private:
    const char* store(const std::string& path, const std::string& xml)
    {
        fixture.files.access.files[path] = xml;
        path_ = path;
        return path_.c_str();
    }
    std::string path_;
};

} // namespace dravel::test::menu
