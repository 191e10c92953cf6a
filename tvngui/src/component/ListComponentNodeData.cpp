/*
 * Reads a list's own layout properties and writes them straight into its private fields. The
 * constructor pairs each property key with a static handler that receives the list and one
 * element, and apply runs the base table's pass over the elements. Handlers have no parameter for
 * the pass's mode, so apply leaves it in the list's readingNames_ flag, which the two name
 * handlers check. Those two also keep one rule together, whichever key comes first: a child is
 * never both template and view element.
 */
#include "ListComponentNodeData.h"

#include <array>

#include "ListComponentNode.h"

namespace tvn::gui {
namespace {

// Margins are kept as 16 bits; a value beyond them wraps as the layout
// format's own narrowing does.
std::int16_t readMargin(const GutElement& element)
{
    // For example, 40000 becomes -25536.
    return static_cast<std::int16_t>(element.getInt(0));
}

} // namespace

// The array size must follow the entries: too many fail to compile, while too few would leave
// empty entries at the end.
ListComponentNodeData::ListComponentNodeData()
    : NodePropertyTable<ListComponentNode>(std::array<Entry, 11>{{
                                               {"ItemName", &itemName},
                                               {"ViewName", &viewName},
                                               {"LeftMargin", &leftMargin},
                                               {"TopMargin", &topMargin},
                                               {"RightMargin", &rightMargin},
                                               {"BottomMargin", &bottomMargin},
                                               {"DefaultXNum", &defaultXNum},
                                               {"DefaultYNum", &defaultYNum},
                                               {"Reference", &reference},
                                               {"DelayTime", &delayTime},
                                               {"EffectType", &effectType},
                                           }},
                                           "ListComponentNode key already exits [%s]")
{
}

void ListComponentNodeData::apply(const GutElement* first, ListComponentNode& list, bool withNames) const
{
    // The mode is kept in the list, not in the table, so apply can stay const and one table can
    // serve many lists. It is set back to true after the pass.
    list.readingNames_ = withNames;
    NodePropertyTable<ListComponentNode>::apply(first, list);
    list.readingNames_ = true;
}

bool ListComponentNodeData::itemName(ListComponentNode& list, const GutElement& element)
{
    const orlet::OlQID name = element.getQID(list.isHashLongNames(), orlet::OlQID());
    // A missing name leaves the current template alone, whereas a name that matches no child sets
    // template_ to null below.
    if (!list.readingNames_ || name == orlet::OlQID()) {
        return true;
    }
    list.template_ = list.findChildByKey(name);
    // One child cannot be both: binding deletes the view element.
    if (list.template_ != nullptr && list.template_ == list.viewElement_) {
        // This covers a ViewName read before ItemName; viewName covers the opposite order.
        list.viewElement_ = nullptr;
    }
    if (list.template_ != nullptr) {
        // The visibility has to be read before hide changes it. Ignoring the parent gives the
        // template's own setting even inside a hidden list.
        list.templateVisible_ = list.template_->isVisibleIgnoringParent();
        list.template_->hide(true);
    }
    return true;
}

bool ListComponentNodeData::viewName(ListComponentNode& list, const GutElement& element)
{
    if (list.readingNames_) {
        GuiNode* view = list.findChildByKey(element.getQID(list.isHashLongNames(), orlet::OlQID()));
        // The template stays the template (see itemName).
        list.viewElement_ = view != list.template_ ? view : nullptr;
    }
    return true;
}

bool ListComponentNodeData::leftMargin(ListComponentNode& list, const GutElement& element)
{
    // The margins are stored in the order left, top, right, bottom.
    list.margins_[0] = readMargin(element);
    return true;
}

bool ListComponentNodeData::topMargin(ListComponentNode& list, const GutElement& element)
{
    list.margins_[1] = readMargin(element);
    return true;
}

bool ListComponentNodeData::rightMargin(ListComponentNode& list, const GutElement& element)
{
    list.margins_[2] = readMargin(element);
    return true;
}

bool ListComponentNodeData::bottomMargin(ListComponentNode& list, const GutElement& element)
{
    list.margins_[3] = readMargin(element);
    return true;
}

bool ListComponentNodeData::defaultXNum(ListComponentNode& list, const GutElement& element)
{
    // createDefaultItems multiplies this by the default rows: 4 columns and 3 rows create 12
    // items.
    list.defaultColumns_ = element.getInt(0);
    return true;
}

bool ListComponentNodeData::defaultYNum(ListComponentNode& list, const GutElement& element)
{
    list.defaultRows_ = element.getInt(0);
    return true;
}

bool ListComponentNodeData::reference(ListComponentNode& /*list*/, const GutElement& /*element*/)
{
    return true;
}

bool ListComponentNodeData::delayTime(ListComponentNode& list, const GutElement& element)
{
    // The delay is compared with summed update times, so it uses the same unit as dt. A positive
    // value also lets the entry animation play without a styled show.
    list.delayTime_ = element.getFloat(0.0f);
    return true;
}

bool ListComponentNodeData::effectType(ListComponentNode& list, const GutElement& element)
{
    // Only the low 8 bits are kept; the entry animation hands the value to each item's startSlide.
    list.effectType_ = static_cast<std::uint8_t>(element.getDirection(0));
    return true;
}

} // namespace tvn::gui
