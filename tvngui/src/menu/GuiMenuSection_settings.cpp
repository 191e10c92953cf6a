// GuiMenuSection: the settings of an "hLayer" or "vLayer" element and the
// controllers its "triggers" list makes.
#include <cstring>

#include "ActionController.h"
#include "FlickController.h"
#include "GuiMenuSection.h"
#include "../gut/GutDocument.h"
#include "SwipeController.h"

namespace tvn::gui {

namespace {

// Null matches nothing, so a missing name or value never reaches strcmp, which needs valid
// strings.
bool textIs(const char* text, const char* expected)
{
    return text != nullptr && std::strcmp(text, expected) == 0;
}

// The texts of the first `N` children as floats; missing ones read 0.
template <std::size_t N>
void readFloats(const GutElement& element, std::array<float, N>& out)
{
    // Every slot is written, so initial values do not survive a short list: "scale" with the
    // single child 2 gives {2, 0}, not {2, 1}.
    const GutElement* child = element.getFirstChild();
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = child != nullptr ? child->getFloat(0.0f) : 0.0f;
        child = child != nullptr ? child->getNextSibling() : nullptr;
    }
}

// Matches the exact, case-sensitive type name. An unknown type gives null, which readTriggers
// skips, so a new controller class needs its own branch here before a layout can use it.
std::unique_ptr<IGuiMenuController> makeController(const char* type, GuiMenu& menu)
{
    if (textIs(type, "ActionController")) {
        return std::make_unique<ActionController>(menu);
    }
    if (textIs(type, "FlickController")) {
        return std::make_unique<FlickController>(menu);
    }
    if (textIs(type, "SwipeController")) {
        return std::make_unique<SwipeController>(menu);
    }
    return nullptr;
}

} // namespace

void GuiMenuSection::readSettings(const GutElement& element)
{
    // Looks children up by key, so their order in the layout does not matter.
    auto child = [&element](const char* name) { return element.findChild(gutKey(name)); };
    if (const GutElement* e = child("layer")) {
        // Replaces only the layer name that setNames may have stored; path_ stays as it was.
        layerName_ = e->getString();
    }
    if (const GutElement* e = child("smooth")) {
        smooth_ = e->getBool(false);
    }
    if (const GutElement* e = child("backbutton")) {
        backButton_ = e->getBool(false);
    }
    if (const GutElement* e = child("backbuttonthrough")) {
        backButtonPassThrough_ = e->getBool(false);
    }
    if (const GutElement* e = child("offsetpos")) {
        // Integers: a fraction in the text is cut off.
        const Vector4 point = e->getPoint();
        position_ = {point[0], point[1]};
    }
    if (const GutElement* e = child("rot")) {
        readFloats(*e, rotation_);
    }
    if (const GutElement* e = child("scale")) {
        readFloats(*e, scale_);
    }
    if (const GutElement* e = child("center")) {
        anchor_ = e->getAnchor(4);
    }
    if (const GutElement* e = child("coodcustom")) {
        // The flag is set even when the fallback 4 comes back, so place() passes a mode on
        // whenever the element is present.
        viewMode_ = e->getAnchor(4);
        viewModeSet_ = true;
    }
    if (const GutElement* e = child("cood")) {
        readFloats(*e, viewPoint_);
    }
    if (const GutElement* e = child("lookat")) {
        readFloats(*e, viewTarget_);
    }
    if (const GutElement* e = child("shadow")) {
        // Offset x and y as integers, then the colour; a shadow without alpha
        // stays off.
        const GutElement* value = e->getFirstChild();
        // Children 2, 3, 0, 0, 0, 0.5 give an offset of (2, 3), a black colour and alpha 0.5, so
        // the shadow is on. With the last child missing, alpha reads 0 and place() leaves the
        // shadow out.
        for (std::size_t i = 0; i < shadow_.size(); ++i) {
            shadow_[i] = value == nullptr ? 0.0f : i < 2 ? static_cast<float>(value->getInt(0)) : value->getFloat(0.0f);
            value = value != nullptr ? value->getNextSibling() : nullptr;
        }
        shadowSet_ = shadow_[5] > 0.0f;
    }
    if (const GutElement* e = child("triggers")) {
        readTriggers(*e);
    }
}

// A binary layout keeps only an "xsi:type" attribute, so that name is
// accepted beside "type".
void GuiMenuSection::readTriggers(const GutElement& triggers)
{
    const std::uint32_t triggerKey = gutKey("trigger");
    // Controllers are appended in layout order, which is also the order in which they later
    // receive states and updates.
    for (const GutElement* trigger = triggers.findChild(triggerKey); trigger != nullptr;
         trigger = trigger->findNextSibling(triggerKey)) {
        // Only the attribute returned here is examined; a trigger whose type is held by a later
        // attribute is skipped.
        const GutAttribute* type = trigger->getAttributes();
        if (type == nullptr || !(textIs(type->getName(), "type") || textIs(type->getName(), "xsi:type"))) {
            continue;
        }
        if (std::unique_ptr<IGuiMenuController> controller = makeController(type->getValue(), menu_)) {
            // Loaded before it joins the list, so its own settings are in place when createWidget
            // asks about the touch area.
            controller->load(*trigger);
            controllers_.push_back(std::move(controller));
        }
    }
}

} // namespace tvn::gui
