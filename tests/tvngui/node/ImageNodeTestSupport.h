#pragma once
// What the image and pad image node tests share: layout text read into a
// document, a widget whose image assets are read from asset elements, and
// the asset elements themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../GutTestFiles.h"
#include "NodePassesTestSupport.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace dravel::test::image_node {

// One layout element read from text; it lives as long as this object.
class Layout {
public:
    explicit Layout(const std::string& xml)
    {
        ScopedMemoryFiles files;
        files.access.files["/layout.gut"] = xml;
        loaded_ = document_.load("/layout.gut", true) == tvn::gui::GutDocument::kSuccess;
        EXPECT_TRUE(loaded_) << xml;
    }

    const tvn::gui::GutElement& root() const { return *document_.getFirstEntry(); }

private:
    tvn::gui::GutDocument document_;
    bool loaded_ = false;
};

// A node of type `Node` for `widget` (no parent), read from one layout
// element given as text.
template <class Node>
std::unique_ptr<Node> loadLayoutNode(const std::string& xml, tvn::gui::GuiWidget* widget)
{
    const Layout layout(xml);
    auto node = std::make_unique<Node>(widget, nullptr);
    node->loadLayout(layout.root());
    return node;
}

// An asset element: its label, its picture and chips given as "x y w h".
inline std::string asset(const std::string& label, const std::string& path, const std::string& chips = "")
{
    return "<Asset><ChipList>" + chips + "</ChipList><Label>" + label + "</Label><Path>" + path + "</Path></Asset>";
}

inline std::string chip(int x, int y, int width, int height)
{
    return "<Chip><Position><X>" + std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y></Position><Size><W>" +
           std::to_string(width) + "</W><H>" + std::to_string(height) + "</H></Size></Chip>";
}

// A screen widget (identity matrix, 320 x 240 screen) holding `assets`; their
// textures are requested only with `load`, below `rootPath`/textures.
inline widget::TestWidget widgetWithAssets(const std::string& assets, bool load, const std::string& rootPath = "")
{
    widget::TestWidget out = node::makeScreenWidget();
    if (!rootPath.empty()) {
        out.manager->setRootPath(rootPath, "");
    }
    const Layout layout("<ImageAssets>" + assets + "</ImageAssets>");
    for (const tvn::gui::GutElement* e = layout.root().getFirstChild(); e != nullptr; e = e->getNextSibling()) {
        out->loadImageAsset(*e, !load);
    }
    return out;
}

} // namespace dravel::test::image_node
