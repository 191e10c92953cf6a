// The text node's line breaks and ellipsis: the breaker and the ellipsis of
// TextLineBreaker in the language of the node's manager.
#include "TextNode.h"

#include <string>

#include "../text/TextLineBreaker.h"
#include "tvn/gui/GuiServices.h"

namespace tvn::gui {

std::string TextNode::breakLines(const std::string& text, float& maxWidth, float /*maxHeight*/, bool removeLeadingSpace)
{
    const GuiServices* manager = getGuiManager();
    LineBreakRequest request;
    request.language = manager != nullptr ? manager->getLanguageIndex() : 0;
    request.removeLeadingSpace = removeLeadingSpace;
    return tvn::gui::breakLines(*this, request, text, maxWidth);
}

std::string TextNode::addEllipsis(const std::string& text, float& maxWidth, float maxHeight)
{
    const GuiServices* manager = getGuiManager();
    EllipsisRequest request;
    request.language = manager != nullptr ? manager->getLanguageIndex() : 0;
    request.wrap = wrap_;
    return tvn::gui::addEllipsis(*this, request, text, maxWidth, maxHeight);
}

} // namespace tvn::gui
