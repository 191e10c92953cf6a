#pragma once
// The layout-property table of a log, from "ItemName" on. ItemName and
// ViewName apply only to the log's own element, not to a referring one.
#include "../node/NodePropertyTable.h"

namespace tvn::gui {

class LogComponentNode;

struct LogProperty {
    LogComponentNode& log;
    // The log's own element (false: a referring element over a copy).
    bool firstLoad;
};

class LogComponentNodeData : public NodePropertyTable<LogProperty> {
public:
    LogComponentNodeData();

private:
    static bool itemName(LogProperty& target, const GutElement& element);
    static bool viewName(LogProperty& target, const GutElement& element);
    static bool addInterval(LogProperty& target, const GutElement& element);
    static bool addAnim(LogProperty& target, const GutElement& element);
    static bool reference(LogProperty& target, const GutElement& element);
};

} // namespace tvn::gui
