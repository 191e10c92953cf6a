#pragma once
// The layout-property table of a gauge, from "FrontName" on. Pass 0 loads a
// gauge's own element; pass 1 applies a referring element over a copy, where
// FrontName does nothing because the front came with the copy.
#include <cstdint>
#include <span>

#include "../node/NodePropertyTable.h"

namespace tvn::gui {

class GaugeComponentNode;

// What the table's handlers act on.
struct GaugeProperty {
    GaugeComponentNode& gauge;
    std::int32_t pass;
};

class GaugeComponentNodeData : public NodePropertyTable<GaugeProperty> {
public:
    // The gauge's eleven properties.
    GaugeComponentNodeData();
    // The given entries in order; a name whose key is taken already logs
    // "GaugeComponentNode key already exits [%s]".
    explicit GaugeComponentNodeData(std::span<const Entry> entries);

private:
    static bool frontName(GaugeProperty& target, const GutElement& element);
    static bool isUseMask(GaugeProperty& target, const GutElement& element);
    static bool gaugeType(GaugeProperty& target, const GutElement& element);
    static bool isReverseX(GaugeProperty& target, const GutElement& element);
    static bool isReverseY(GaugeProperty& target, const GutElement& element);
    static bool defaultMin(GaugeProperty& target, const GutElement& element);
    static bool defaultMax(GaugeProperty& target, const GutElement& element);
    static bool defaultValue(GaugeProperty& target, const GutElement& element);
    static bool defaultEffectTime(GaugeProperty& target, const GutElement& element);
    static bool defaultEffectType(GaugeProperty& target, const GutElement& element);
    static bool reference(GaugeProperty& target, const GutElement& element);

    static const Entry kProperties[11];
};

} // namespace tvn::gui
