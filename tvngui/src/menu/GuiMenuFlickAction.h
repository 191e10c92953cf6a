#pragma once
// What a flick over a menu does, as the menu definition's "flicks" list
// says: pop the menu, push another, or replace it (one after the other or
// crossing). A FlickController owns the flick actions and runs every one of
// them on each flick its touch area reports; only those whose direction
// matches act. A "slide" in the controller's flags becomes the slide of the
// flick's direction, except for a pop.
#include <cstdint>
#include <memory>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiMenu;
class GutElement;

class GuiMenuFlickAction {
public:
    // Direction codes as the touch area reports them; 0 matches no flick.
    static constexpr std::int32_t kUp = 1;
    static constexpr std::int32_t kDown = 2;
    static constexpr std::int32_t kRight = 3;
    static constexpr std::int32_t kLeft = 4;

    enum class Kind { Pop, Push, Replace, ReplaceCross };

    using List = std::vector<std::unique_ptr<GuiMenuFlickAction>>;

    // Appends one loaded flick action for each "flick" child of `flicks`
    // whose first attribute is "type" naming a known kind, in document order.
    static void loadList(GuiMenu& menu, const GutElement& flicks, List& out);

    GuiMenuFlickAction(GuiMenu& menu, Kind kind);
    // Reads "direction" and, for the push and replace kinds, "nextMenu".
    void load(const GutElement& element);
    void execute(std::int32_t direction, std::int32_t flags);

    Kind getKind() const { return kind_; }
    std::int32_t getDirection() const { return direction_; }
    const orlet::OlQID& getNextMenu() const { return nextMenu_; }

private:
    GuiMenu& menu_;
    Kind kind_;
    std::int32_t direction_ = 0;
    orlet::OlQID nextMenu_;
};

} // namespace tvn::gui
