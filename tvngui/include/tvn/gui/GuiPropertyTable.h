#pragma once
// A layout-property table: for one node or component kind, the reader that
// applies a layout element to such a node, keyed by the CRC-32 of the
// element's name. A manager owns one table per kind.
//
// Stand-in: the node, text and component layers plug their readers in here;
// until then every table is empty.
#include <cstddef>
#include <cstdint>
#include <map>

namespace tvn::gui {

class GuiNode;
class GutElement;

class GuiPropertyTable {
public:
    // In the order the manager creates and destroys them.
    enum class Kind : std::size_t {
        BaseNode,
        TextNode,
        MovieNode,
        Gauge,
        List,
        Log,
        ScrollBar,
        ScrollView,
    };
    static constexpr std::size_t kKindCount = static_cast<std::size_t>(Kind::ScrollView) + 1;

    explicit GuiPropertyTable(Kind kind) : kind_(kind) {}
    ~GuiPropertyTable();
    GuiPropertyTable(const GuiPropertyTable&) = delete;
    GuiPropertyTable& operator=(const GuiPropertyTable&) = delete;

private:
    using Reader = void (*)(GuiNode& node, const GutElement& element);

    Kind kind_;
    std::map<std::uint32_t, Reader> readers_;
};

} // namespace tvn::gui
