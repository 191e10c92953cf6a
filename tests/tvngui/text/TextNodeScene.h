#pragma once
// A widget whose manager's font manager knows one font, "sans" (DejaVu Sans
// from the system, served through in-memory files), and text nodes made
// from small layouts for it.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../component/ComponentSceneSupport.h"
#include "../../../tvngui/src/font/GuiFontManager.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/text/TextNode.h"
#include "../../../tvngui/src/text/GuiFontConfig.h"

namespace dravel::test {

using tvn::gui::TextNode;

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scene whose manager's font manager knows one font, "sans".
struct TextScene : ComponentScene {
    TextScene()
    {
        files.access.files["/fonts/sans.ttf"] = fileBytes(kSansPath);
        files.access.files["/fonts/Font.cfg"] =
            "<Config><FontParamList><FontParam><Label>sans</Label><File>sans.ttf</File></FontParam>"
            "</FontParamList></Config>";
        manager->getFontManager()->initialize();
        manager->getFontManager()->loadFontConfigByName("/fonts/Font.cfg", 0);
    }
    ~TextScene() { manager->getFontManager()->terminate(); }

    // A synchronous text node of `width` × `height` with `properties`
    // after its font name.
    std::unique_ptr<TextNode> node(float width, float height, const std::string& properties)
    {
        const std::string layout =
            "<TextNode><Name>t</Name><Size><W>" + std::to_string(width) + "</W><H>" + std::to_string(height) +
            "</H></Size><Children></Children><FontName>sans</FontName>" + properties + "</TextNode>";
        auto text = std::make_unique<TextNode>(widget.get());
        text->loadLayout(read(layout));
        text->setSynchronous(true);
        return text;
    }
};

} // namespace dravel::test
