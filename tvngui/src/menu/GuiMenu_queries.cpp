// GuiMenu: the typed query and behaviour families, one set per node kind,
// each passing the widget's operation of the same kind on.
#include "GuiMenu_local.h"

namespace tvn::gui {

// Both widgets receive the same vector, portrait first. Nothing is cleared here, so the caller
// decides whether it starts out empty, and with no widget loaded it comes back unchanged.
void GuiMenu::collectByColorDefine(std::vector<GuiNode*>& out, std::int32_t group)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.collectByColorDefine(out, group); });
}

// Same walk as collectByColorDefine, but through the widget's font lookup. `group` is passed on
// unchanged, so both orientations are searched for the same number.
void GuiMenu::collectTextByFontDefine(std::vector<GuiNode*>& out, std::int32_t group)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.collectTextByFontDefine(out, group); });
}

// Defines the collect, find and forEach methods of one node kind. Collect and forEach visit both
// widgets, so a tag used in both layouts yields nodes from each. Find stops asking after a hit: if
// the portrait widget has a match, the `||` keeps the landscape one from overwriting `out`; if it
// has none, the landscape widget decides the result. FaceCast and Behaviour go unused here but
// must be accepted, since the kind list passes four arguments.
#define TVN_GUI_MENU_QUERIES(Kind, Face, FaceCast, Behaviour)                                              \
    void GuiMenu::collect##Kind(std::vector<Face*>& out, const orlet::OlQID& tag)                          \
    {                                                                                                      \
        eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.collect##Kind(out, tag); });               \
    }                                                                                                      \
    bool GuiMenu::find##Kind(Face*& out, const orlet::OlQID& tag)                                          \
    {                                                                                                      \
        bool found = false;                                                                                \
        eachWidgetPortraitFirst([&](GuiWidget& widget) { found = found || widget.find##Kind(out, tag); }); \
        return found;                                                                                      \
    }                                                                                                      \
    void GuiMenu::forEach##Kind(const orlet::OlQID& tag, const std::function<void(Face*)>& fn)             \
    {                                                                                                      \
        eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.forEach##Kind(tag, fn); });                \
    }
// Expands the kind list once for the queries; the list is expanded again below for the behaviour
// methods. There the fourth column is pasted onto a macro name: 1 yields an add and a remove
// method, 0 yields nothing. A kind added to the list therefore needs widget methods of matching
// names, or this no longer compiles.
TVN_GUI_NODE_KINDS(TVN_GUI_MENU_QUERIES)
#undef TVN_GUI_MENU_QUERIES

#define TVN_GUI_MENU_BEHAVIOURS_1(Kind)                                                                     \
    void GuiMenu::add##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour,             \
                                      const orlet::OlQID& tag)                                              \
    {                                                                                                       \
        eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.add##Kind##Behavior(behaviour, tag); });    \
    }                                                                                                       \
    void GuiMenu::remove##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour,          \
                                         const orlet::OlQID& tag)                                           \
    {                                                                                                       \
        eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.remove##Kind##Behavior(behaviour, tag); }); \
    }
#define TVN_GUI_MENU_BEHAVIOURS_0(Kind)
#define TVN_GUI_MENU_BEHAVIOURS(Kind, Face, FaceCast, Behaviour) TVN_GUI_MENU_BEHAVIOURS_##Behaviour(Kind)
TVN_GUI_NODE_KINDS(TVN_GUI_MENU_BEHAVIOURS)
#undef TVN_GUI_MENU_BEHAVIOURS
#undef TVN_GUI_MENU_BEHAVIOURS_0
#undef TVN_GUI_MENU_BEHAVIOURS_1

} // namespace tvn::gui
