#pragma once
// One loaded layer file: the content of one orientation variant of a menu.
//
// Stand-in: the widget with its node trees, assets and timeline plugs in
// here. Until then a widget has its name and no nodes; resetting the
// timelines of its back, root and front nodes only counts the request.
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiWidget : public orlet::OlRefCountedAttr<> {
public:
    explicit GuiWidget(const orlet::OlQID& name) : name_(name) {}

    const orlet::OlQID& getName() const { return name_; }

    // The timelines of the back node, every root node and the front node
    // start again.
    void resetTimeLines() { ++timeLineResets_; }
    int getTimeLineResetCount() const { return timeLineResets_; }

private:
    orlet::OlQID name_;
    int timeLineResets_ = 0;
};

} // namespace tvn::gui
