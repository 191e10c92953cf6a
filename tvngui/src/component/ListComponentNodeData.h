#pragma once
// The layout-property table of a list, from "ItemName" on.
#include "../node/NodePropertyTable.h"

namespace tvn::gui {

class ListComponentNode;

class ListComponentNodeData : public NodePropertyTable<ListComponentNode> {
public:
    ListComponentNodeData();

    // The pass from `first` on; without `withNames` ItemName and ViewName
    // are skipped (a referring element keeps the copy's template and view).
    void apply(const GutElement* first, ListComponentNode& list, bool withNames) const;

private:
    static bool itemName(ListComponentNode& list, const GutElement& element);
    static bool viewName(ListComponentNode& list, const GutElement& element);
    static bool leftMargin(ListComponentNode& list, const GutElement& element);
    static bool topMargin(ListComponentNode& list, const GutElement& element);
    static bool rightMargin(ListComponentNode& list, const GutElement& element);
    static bool bottomMargin(ListComponentNode& list, const GutElement& element);
    static bool defaultXNum(ListComponentNode& list, const GutElement& element);
    static bool defaultYNum(ListComponentNode& list, const GutElement& element);
    static bool reference(ListComponentNode& list, const GutElement& element);
    static bool delayTime(ListComponentNode& list, const GutElement& element);
    static bool effectType(ListComponentNode& list, const GutElement& element);
};

} // namespace tvn::gui
