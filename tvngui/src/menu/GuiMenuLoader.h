#pragma once
// The layout-file front of one GUI manager: turns menu, layer and component
// names into paths under the manager's root folder, loads their layout
// documents once per path and builds menus, widgets and general components
// from them. It also gives GuiWidget::load the helpers that turn layout
// elements into image assets, a timeline and root widget nodes.
//
// Names come from layout files and scripts, so a name that would leave the
// root folder (absolute, "..", an embedded NUL) or a path longer than the
// 512-byte path buffer is treated as a missing file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "../component/ComponentFileReader.h"
#include "../widget/GuiWidgetLayoutReader.h"

namespace tvn::gui {

class ComponentNode;
class ComponentNodeFactory;
class GuiManager;
class GuiMenu;
class GuiNode;
class GuiWidget;
class GutDocument;
class GutElement;
class NodeTimeLine;
class WidgetNode;

class GuiMenuLoader final : public ComponentFileReader, public GuiWidgetLayoutReader {
public:
    explicit GuiMenuLoader(GuiManager& manager);
    ~GuiMenuLoader();
    GuiMenuLoader(const GuiMenuLoader&) = delete;
    GuiMenuLoader& operator=(const GuiMenuLoader&) = delete;

    // The manager hands over its root path and its layer folder ("layers"
    // and the suffix given with the root path) whenever it sets them.
    void setRootPath(const std::string& rootPath, const std::string& layerFolder);
    // The manager's component element factory; without one no component
    // file yields a component.
    void setComponentFactory(ComponentNodeFactory* factory) { componentFactory_ = factory; }

    // The cached document of the path; never null, but it may hold no
    // entries when the load failed (a failed load stays cached).
    std::shared_ptr<GutDocument> loadDocument(const char* path, bool reportErrors, bool useExtension);
    // Forgets the document cached for exactly this path (the ".gutb" form is
    // not folded into ".gut" here: callers unload by the path they loaded).
    void unloadDocument(const char* path);
    void clearDocuments();

    // A new menu (not yet counted by anyone) or null.
    GuiMenu* loadMenuFile(std::string_view name, bool resident);
    // A new widget (not yet counted by anyone) or null; `folder` shorter
    // than 2 characters means none.
    GuiWidget* loadWidgetFile(std::string_view name, std::string_view folder, bool loadFlag);
    // The component a "components/" file describes, or null; the caller
    // reports a failure.
    ComponentNode* loadComponentFile(std::string_view name, GuiWidget* widget) override;

    // The widget's layout elements, as GuiWidgetLayoutReader describes them.
    void loadImageAssets(const GutElement* element, GuiWidget& widget, bool loadFlag) override;
    std::unique_ptr<NodeTimeLine> createTimeLine(const GutElement* element, GuiNode* node, NodeTimeLine* clock,
                                                 bool hashLongNames) override;
    std::unique_ptr<WidgetNode*[]> createWidgetNodes(const GutElement* element, GuiWidget& widget,
                                                     std::int32_t& count) override;

private:
    // Counts a layer or component load by the document's form and warns
    // while both forms are in use.
    void countLoad(const GutDocument& document);

    GuiManager& manager_;
    ComponentNodeFactory* componentFactory_ = nullptr;
    std::string rootPath_;
    std::string layerFolder_;
    // By the full path text, with a final ".gutb" read as ".gut".
    std::map<std::string, std::shared_ptr<GutDocument>> documents_;
    std::uint16_t xmlLoadCount_ = 0;
    std::uint16_t binaryLoadCount_ = 0;
};

} // namespace tvn::gui
