#pragma once
// One orientation variant of a menu: the layer file it shows, the placement
// its widget gets, and the controllers its "triggers" list declares. The
// menu creates it, hands it its "hLayer"/"vLayer" element or its file names,
// and prepares it, after which the section holds the loaded widget. The
// section passes the menu's states, updates and draws on to the widget and
// then to its controllers, and forwards the few operations the menu needs.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "IGuiMenuController.h"
#include "../widget/GuiWidgetSection.h"

namespace tvn::gui {

class GuiMenu;
class GuiWidget;
class GutElement;

class GuiMenuSection final : public orlet::OlMemoryObjectAttr<>, public GuiWidgetSection {
public:
    static constexpr std::int32_t kLandscape = 1;
    static constexpr std::int32_t kPortrait = 2;

    explicit GuiMenuSection(GuiMenu& menu);
    ~GuiMenuSection();
    GuiMenuSection(const GuiMenuSection&) = delete;
    GuiMenuSection& operator=(const GuiMenuSection&) = delete;

    void setNames(const char* layerName, const char* path);
    // kLandscape or kPortrait.
    void setKind(std::int32_t kind) { kind_ = kind; }
    std::int32_t getKind() const override { return kind_; }
    // The settings and "triggers" of an "hLayer" or "vLayer" element; each
    // key is read from its first element of that name, a missing one keeps
    // its initial value.
    void readSettings(const GutElement& element);
    void addController(std::unique_ptr<IGuiMenuController> controller);
    // Loads the widget through the manager's layer files (none when that
    // fails), sets it up for `id` (the orientation), places it and tells the
    // controllers.
    void createWidget(std::int32_t id, bool loadOnly);

    // The menu's states: the widget's broadcast, then the controllers (not
    // at open start).
    void onOpenStart();
    void onCloseStart();
    void onOpened();
    void onClosed();
    void update(float step);
    void draw();

    // Forwards to the widget; nothing without one.
    void relayout(bool flag);
    void refresh();
    void resetTransform();
    void setPriority(std::uint16_t priority);
    bool hasAttachmentList() const;
    // 32 without a widget: a missing widget counts as blocked.
    std::uint32_t getWidgetFlags() const;
    void setWidgetFlags(bool clear, std::uint32_t bits);
    // The layer name without its ".gut", ".gutb" or ".xml", as the manager
    // names layers.
    orlet::OlQID getLayerQID() const;

    GuiWidget* getWidget() const { return widget_.get(); }
    const std::string& getLayerName() const { return layerName_; }
    bool isSmooth() const override { return smooth_; }
    // What the widget asks of its menu through this section.
    GuiMenu* getMenu() const override { return &menu_; }
    bool isCurrent() const override;
    orlet::OlQID getMenuName() const override;
    bool isMenuInputEnabled() const override;
    std::size_t getControllerCount() const { return controllers_.size(); }
    IGuiMenuController* getController(std::size_t index) const { return controllers_[index].get(); }

private:
    void readTriggers(const GutElement& triggers);
    void place(GuiWidget& widget) const;

    GuiMenu& menu_;
    orlet::dw::OlRefPtr<GuiWidget> widget_;
    std::vector<std::unique_ptr<IGuiMenuController>> controllers_;
    std::string layerName_;
    std::string path_;
    std::array<float, 3> rotation_{}; // x, y, z as "rot" gives them
    std::array<float, 2> position_{};
    std::array<float, 2> scale_{1.0f, 1.0f};
    std::array<float, 2> viewPoint_{};
    std::array<float, 3> viewTarget_{};
    std::array<float, 6> shadow_{};
    std::int32_t anchor_ = 4;
    std::int32_t viewMode_ = 4;
    std::int32_t kind_ = 0;
    bool backButton_ = false;
    bool backButtonPassThrough_ = false;
    bool viewModeSet_ = false;
    bool shadowSet_ = false;
    bool smooth_ = false;
};

} // namespace tvn::gui
