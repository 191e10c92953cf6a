#pragma once
// Dialog components for tests: made by a manager's component factory from a
// layout file (the fixture written by mkguiroot, or a layout held in
// memory), inside a widget node of a widget, on a 1280 × 720 screen.
#include <memory>
#include <stdexcept>
#include <string>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "../../../tvngui/src/component/DialogComponentNode.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "../../../tvngui/src/node/TextNode.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::dialog {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;

// The widget node goes before the widget, the widget before its manager.
struct DialogScene {
    ManagerPtr manager = makeInitializedManager();
    WidgetRef widget{new tvn::gui::GuiWidget(orlet::OlQID("layer"), "layer")};
    std::unique_ptr<tvn::gui::WidgetNode> root;

    explicit DialogScene(bool preview = false)
    {
        manager->setScreenSize(kScreenWidth, kScreenHeight, 0, 0);
        manager->setPreviewMode(preview);
        widget->setManager(manager.get());
        root = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
    }

    // The dialog the factory makes of the file's first element, appended to
    // the widget node; null when the file does not load.
    tvn::gui::DialogComponentNode* load(const std::string& path)
    {
        tvn::gui::GutDocument document;
        if (document.load(path.c_str(), true) != tvn::gui::GutDocument::kSuccess) {
            return nullptr;
        }
        tvn::gui::GuiNode* node = manager->getComponentFactory()->generateElement(
            "DialogComponentNode", *document.getFirstEntry(), widget.get(), root.get());
        root->appendChild(node, false);
        return node->asDialogComponent();
    }

    // The same for a layout held in memory.
    tvn::gui::DialogComponentNode* loadText(const std::string& xml)
    {
        ScopedMemoryFiles files;
        files.access.files["/dialog.gut"] = xml;
        return load("/dialog.gut");
    }
};

inline tvn::gui::GuiNode& child(const tvn::gui::GuiNode& node, const char* name)
{
    tvn::gui::GuiNode* found = node.findChildByKey(orlet::OlQID(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no child ") + name);
    }
    return *found;
}

inline tvn::gui::TextNode& textOf(tvn::gui::DialogComponentNode& dialog)
{
    return *dialog.getPart(tvn::gui::DialogComponentNode::Part::Text)->asTextNode();
}

// Lays the dialog out for a text of the given measured size.
inline void showText(tvn::gui::DialogComponentNode& dialog, float width, float height)
{
    textOf(dialog).setContentSize(width, height);
    dialog.setText("text");
}

// A dialog of `size` at `position` with a text node and four edges (10
// high, 20 wide) and whatever `keys` adds; its centre point is (0, 0)
// unless `center` names one.
inline std::string edgeDialogXml(const std::string& size, const std::string& keys,
                                 const std::string& position = "<X>0</X><Y>0</Y>", const std::string& center = "")
{
    return R"(<ComponentNode xmlns:xsi="x" xsi:type="DialogComponentNode"><Name>d</Name>)"
           "<Position>" +
           position + "</Position><Size>" + size + "</Size>" +
           (center.empty() ? "" : "<Center>" + center + "</Center>") +
           R"(<Children>
<TextNode><Name>t</Name></TextNode>
<ComponentNode><Name>u</Name><Size><W>100</W><H>10</H></Size></ComponentNode>
<ComponentNode><Name>b</Name><Size><W>100</W><H>10</H></Size></ComponentNode>
<ComponentNode><Name>l</Name><Size><W>20</W><H>50</H></Size></ComponentNode>
<ComponentNode><Name>r</Name><Size><W>20</W><H>50</H></Size></ComponentNode>
</Children><TextName>t</TextName><UpMarginName>u</UpMarginName><DownMarginName>b</DownMarginName>
<LeftMarginName>l</LeftMarginName><RightMarginName>r</RightMarginName>)" +
           keys + "</ComponentNode>";
}

} // namespace dravel::test::dialog
