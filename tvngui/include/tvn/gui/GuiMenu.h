#pragma once
// A menu: a named screen of the GUI with a landscape and a portrait section,
// each showing one layer (GuiWidget).
//
// Stand-in: the menu with its sections, states and node queries plugs in
// here. Until then a menu holds only what its manager and its loader use
// (name, manager, resident, active and input-capture flags, its sections'
// layers and which section is current), and those are set directly;
// readSections only records the element it was given.
#include <cstdint>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiWidget.h"

namespace tinyxml2 {
class XMLElement;
}

namespace tvn::gui {

class GuiManager;

class GuiMenu : public orlet::OlRefCountedAttr<> {
public:
    // Section kinds, as the menu file names them.
    static constexpr std::int32_t kNoSection = 0;
    static constexpr std::int32_t kLandscape = 1;
    static constexpr std::int32_t kPortrait = 2;

    explicit GuiMenu(const orlet::OlQID& name) : name_(name) {}

    const orlet::OlQID& getName() const { return name_; }

    // Set by the loader before the sections are read; not owned.
    GuiManager* getManager() const { return manager_; }
    void setManager(GuiManager* manager) { manager_ = manager; }

    // Reads the sections from the "menu" element of an XML menu file. The
    // element belongs to the loader's cached document.
    void readSections(const tinyxml2::XMLElement* element) { sectionsElement_ = element; }
    const tinyxml2::XMLElement* getSectionsElement() const { return sectionsElement_; }

    // A resident menu survives the manager's keep-resident reset.
    bool isResident() const { return resident_; }
    void setResident(bool resident) { resident_ = resident; }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    // An input-capturing menu is offered pointer and key input first.
    bool isInputCapture() const { return inputCapture_; }
    void setInputCapture(bool capture) { inputCapture_ = capture; }

    // The layers of the two sections (either may be null); the menu keeps a
    // reference to each.
    void setSectionLayers(GuiWidget* landscape, GuiWidget* portrait);
    GuiWidget* getLandscapeLayer() const { return landscape_.get(); }
    GuiWidget* getPortraitLayer() const { return portrait_.get(); }

    // kLandscape, kPortrait or kNoSection.
    void setCurrentSection(std::int32_t kind) { currentSection_ = kind; }
    // The current section's layer, or null.
    GuiWidget* getCurrentLayer() const;

private:
    orlet::OlQID name_;
    GuiManager* manager_ = nullptr;
    const tinyxml2::XMLElement* sectionsElement_ = nullptr;
    bool resident_ = false;
    bool active_ = false;
    bool inputCapture_ = false;
    orlet::dw::OlRefPtr<GuiWidget> landscape_;
    orlet::dw::OlRefPtr<GuiWidget> portrait_;
    std::int32_t currentSection_ = kNoSection;
};

} // namespace tvn::gui
