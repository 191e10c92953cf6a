#pragma once
// A draw.io document read for the view service: every `diagram` element is a
// page, taken in document order; the page kinds are the subclass's choice.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "dravel/fw/diagram/Page.h"
#include "dravel/fw/diagram/RegexCache.h"

namespace dravel::fw::diagram {

class Diagram {
public:
    using Factory = std::function<std::shared_ptr<Diagram>()>;

    // The most cells (`mxCell` elements) one document may hold: what is built
    // from a definition grows with it, and the game's definitions hold a few
    // hundred.
    static constexpr std::size_t kMaxCells = 8192;

    // Parses `text` (uncompressed pages only) into the diagram the factory
    // makes. Null when the text is not XML, holds more than kMaxCells cells
    // (logged as an error) or the factory gives null.
    static std::shared_ptr<Diagram> parse(RegexCache& regexCache, const char* text, std::size_t length,
                                          const Factory& factory);

    Diagram() = default;
    virtual ~Diagram();
    Diagram(const Diagram&) = delete;
    Diagram& operator=(const Diagram&) = delete;

    const std::vector<std::shared_ptr<Page>>& pages() const { return pages_; }

protected:
    // The page for one `diagram` element, or null when the page is not read.
    // The plain diagram reads every page as a plain `Page`.
    virtual std::shared_ptr<Page> createPage(RegexCache& regexCache, const PageRecord& record);

private:
    std::shared_ptr<Page> loadPage(RegexCache& regexCache, const std::shared_ptr<tinyxml2::XMLDocument>& document,
                                   const tinyxml2::XMLElement* element);

    std::vector<std::shared_ptr<Page>> pages_;
};

} // namespace dravel::fw::diagram
