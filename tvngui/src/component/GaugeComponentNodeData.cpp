/*
 * Turns the gauge's layout keys into settings: each key in the table names a handler that reads
 * one element and writes it into the gauge's private fields or its image front. Handlers get the
 * gauge and the pass through GaugeProperty. The image handlers do nothing without an image front,
 * so the front has to be in place before they run.
 */
#include "GaugeComponentNodeData.h"

#include "GaugeComponentNode.h"
#include "../node/ImageNode.h"

namespace tvn::gui {

// The bound is repeated in the header. Raise both for a new property, since a bound larger than
// the list leaves empty entries at the end.
const GaugeComponentNodeData::Entry GaugeComponentNodeData::kProperties[11] = {
    {"FrontName", &frontName},
    {"IsUseMask", &isUseMask},
    {"GaugeType", &gaugeType},
    {"IsReverseX", &isReverseX},
    {"IsReverseY", &isReverseY},
    {"DefaultMin", &defaultMin},
    {"DefaultMax", &defaultMax},
    {"DefaultValue", &defaultValue},
    {"DefaultEffectTime", &defaultEffectTime},
    {"DefaultEffectType", &defaultEffectType},
    {"Reference", &reference},
};

GaugeComponentNodeData::GaugeComponentNodeData() : GaugeComponentNodeData(kProperties) {}

GaugeComponentNodeData::GaugeComponentNodeData(std::span<const Entry> entries)
    : NodePropertyTable(entries, "GaugeComponentNode key already exits [%s]")
{
}

bool GaugeComponentNodeData::frontName(GaugeProperty& target, const GutElement& element)
{
    if (target.pass == 0) {
        GaugeComponentNode& gauge = target.gauge;
        gauge.takeFrontChild(element.getQID(gauge.isHashLongNames(), orlet::OlQID()));
    }
    return true;
}

bool GaugeComponentNodeData::isUseMask(GaugeProperty& target, const GutElement& element)
{
    // Falls back to false, while the numbers below fall back to the gauge's current value.
    target.gauge.useMask_ = element.getBool(false);
    return true;
}

bool GaugeComponentNodeData::gaugeType(GaugeProperty& target, const GutElement& element)
{
    if (ImageNode* image = target.gauge.imageFront_) {
        // Any key other than "Circle" switches the radial fill off, so a referring element can
        // turn a copied meter back into a bar.
        image->setRadial(element.getValueKey() == gutKey("Circle"));
    }
    return true;
}

bool GaugeComponentNodeData::isReverseX(GaugeProperty& target, const GutElement& element)
{
    if (ImageNode* image = target.gauge.imageFront_) {
        image->setFlipH(element.getBool(false));
    }
    return true;
}

bool GaugeComponentNodeData::isReverseY(GaugeProperty& target, const GutElement& element)
{
    if (ImageNode* image = target.gauge.imageFront_) {
        image->setFlipV(element.getBool(false));
    }
    return true;
}

bool GaugeComponentNodeData::defaultMin(GaugeProperty& target, const GutElement& element)
{
    // The range in use changes only when reset() applies the defaults: 0, 200 and a default value
    // of 50 then give a fraction of 0.25.
    target.gauge.defaultMin_ = element.getFloat(target.gauge.defaultMin_);
    return true;
}

bool GaugeComponentNodeData::defaultMax(GaugeProperty& target, const GutElement& element)
{
    target.gauge.defaultMax_ = element.getFloat(target.gauge.defaultMax_);
    return true;
}

bool GaugeComponentNodeData::defaultValue(GaugeProperty& target, const GutElement& element)
{
    target.gauge.defaultValue_ = element.getFloat(target.gauge.defaultValue_);
    return true;
}

bool GaugeComponentNodeData::defaultEffectTime(GaugeProperty& target, const GutElement& element)
{
    target.gauge.effectTime_ = element.getFloat(target.gauge.effectTime_);
    return true;
}

bool GaugeComponentNodeData::defaultEffectType(GaugeProperty& target, const GutElement& element)
{
    // Type 0 makes the default animated setters change the value at once, as does an effect time
    // not above 0.
    target.gauge.effectType_ = element.getEasing(target.gauge.effectType_);
    return true;
}

bool GaugeComponentNodeData::reference(GaugeProperty& /*target*/, const GutElement& /*element*/)
{
    // Read by the element factory.
    return true;
}

} // namespace tvn::gui
