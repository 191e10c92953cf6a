/*
 * Builds flick actions from layout elements and turns a matching flick into a request to the
 * transition manager. loadList picks the kind from the type word, and load then fills in the
 * direction and the target menu. execute relies on that order, since an action whose direction is
 * still 0 ignores every flick. A pop passes the flags on unchanged, while the other kinds first
 * trade the slide bits for the slide of the flick's direction.
 */
#include "GuiMenuFlickAction.h"

#include <cstring>

#include "GuiMenuAction_local.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../transition/GuiTransitionSet.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

namespace {

// The compare is exact, case included. A word outside the table gives 0, so its action stays in
// the list but execute never acts on it.
std::int32_t flickDirectionOf(const char* word)
{
    const struct {
        const char* word;
        std::int32_t code;
    } directions[] = {{"up", GuiMenuFlickAction::kUp},
                      {"down", GuiMenuFlickAction::kDown},
                      {"right", GuiMenuFlickAction::kRight},
                      {"left", GuiMenuFlickAction::kLeft}};
    for (const auto& direction : directions) {
        if (std::strcmp(word, direction.word) == 0) {
            return direction.code;
        }
    }
    return 0;
}

// The slide that moves the way the finger went.
std::int32_t slideOfFlick(std::int32_t direction)
{
    switch (direction) {
    case GuiMenuFlickAction::kUp:
        return GuiTransitionSet::kSlideUp;
    case GuiMenuFlickAction::kDown:
        return GuiTransitionSet::kSlideDown;
    case GuiMenuFlickAction::kRight:
        return GuiTransitionSet::kSlideRight;
    // Only kLeft arrives here: execute has already turned away 0 and any code that differs from
    // direction_.
    default:
        return GuiTransitionSet::kSlideLeft;
    }
}

} // namespace

void GuiMenuFlickAction::loadList(GuiMenu& menu, const GutElement& flicks, List& out)
{
    const std::uint32_t flickKey = gutKey("flick");
    for (const GutElement* element = flicks.findChild(flickKey); element != nullptr;
         element = element->findNextSibling(flickKey)) {
        const char* type = menu_action::typeWord(*element);
        if (type == nullptr) {
            continue;
        }
        const struct {
            const char* word;
            Kind kind;
        } kinds[] = {{"PopAction", Kind::Pop},
                     {"PushAction", Kind::Push},
                     {"ReplaceAction", Kind::Replace},
                     {"ReplaceCrossAction", Kind::ReplaceCross}};
        for (const auto& entry : kinds) {
            if (std::strcmp(type, entry.word) == 0) {
                auto action = std::make_unique<GuiMenuFlickAction>(menu, entry.kind);
                action->load(*element);
                out.push_back(std::move(action));
                break;
            }
        }
    }
}

GuiMenuFlickAction::GuiMenuFlickAction(GuiMenu& menu, Kind kind) : menu_(menu), kind_(kind) {}

void GuiMenuFlickAction::load(const GutElement& element)
{
    if (const GutElement* direction = element.findChild(gutKey("direction"))) {
        direction_ = flickDirectionOf(direction->getString());
    }
    // A pop closes the own menu and needs no target, so nextMenu_ keeps its default value.
    if (kind_ != Kind::Pop) {
        nextMenu_ = menu_action::readNextMenu(menu_, element);
    }
}

void GuiMenuFlickAction::execute(std::int32_t direction, std::int32_t flags)
{
    // Zero is tested on its own because an action without a valid direction also holds 0 and would
    // otherwise match.
    if (direction == 0 || direction != direction_) {
        return;
    }
    GuiTransitionManager* manager = menu_action::transitions(menu_);
    if (manager == nullptr) {
        return;
    }
    const float time = menu_action::defaultTime(menu_);
    if (kind_ == Kind::Pop) {
        manager->pushClose(menu_.getName(), flags, time);
        return;
    }
    // The old slide bits are cleared first so that two slides cannot mix. With kSlide and one
    // unrelated bit set, direction 1 leaves that unrelated bit and adds kSlideUp. Flags without a
    // slide bit pass through as they are.
    if ((flags & GuiTransitionSet::kSlide) != 0) {
        flags = (flags & ~GuiTransitionSet::kSlide) | slideOfFlick(direction);
    }
    switch (kind_) {
    case Kind::Push:
        manager->pushOpen(nextMenu_, flags, time);
        break;
    case Kind::Replace:
        manager->replaceWithTimeTrasition(menu_.getName(), nextMenu_, flags, time);
        break;
    case Kind::ReplaceCross:
        manager->replaceWithTimeTrasition(menu_.getName(), nextMenu_, flags, time, true);
        break;
    case Kind::Pop:
        break;
    }
}

} // namespace tvn::gui
