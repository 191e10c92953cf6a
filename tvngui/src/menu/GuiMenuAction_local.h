#pragma once
// The action types of the menu definition and the reading and node helpers
// their files share.
#include <cstdint>
#include <functional>
#include <vector>

#include "orlet/OlQID.h"
#include "GuiMenuAction.h"

namespace tvn::gui {

class GuiNode;
class GuiTransitionManager;

namespace menu_action {

// The value of the element's first attribute when that attribute is "type"
// (in a binary layout its only attribute, "xsi:type"); null otherwise.
const char* typeWord(const GutElement& element);
// Calls `fn` with each child named `key` that has a non-empty text, in
// document order.
void forEachText(const GutElement& parent, const char* key, const std::function<void(const GutElement&)>& fn);
// A menu, widget or trigger name as an id, with the manager's long-name
// setting; null or empty text gives the empty id.
orlet::OlQID nameId(const GuiMenu& menu, const char* text);
// The attribute's value, null when the element has none of that name.
const char* attribute(const GutElement& element, const char* name);
// Decimal numbers; a value that does not parse reads 0.
std::int32_t parseInt(const char* text);
float parseFloat(const char* text);
void appendUnique(std::vector<orlet::OlQID>& list, const orlet::OlQID& id);
// The "nextMenu" name; the empty id without one.
orlet::OlQID readNextMenu(const GuiMenu& menu, const GutElement& element);
// Appends the names of the `key` children to `out`, each once.
void readTagList(const GuiMenu& menu, const GutElement& element, const char* key, std::vector<orlet::OlQID>& out);

// Null when the menu has no manager.
GuiTransitionManager* transitions(const GuiMenu& menu);
// The manager's default transition time.
float defaultTime(const GuiMenu& menu);
// The menu of that name when the manager has it loaded.
GuiMenu* loadedMenu(const GuiMenu& anyMenu, const orlet::OlQID& name);

// The nodes of both sections of `menu` whose Tag is `tag` (every node for
// the empty tag), depth first; looked up anew at every call.
std::vector<GuiNode*> taggedNodes(GuiMenu& menu, const orlet::OlQID& tag);
// A node with a timeline shows (hides) with its default animation, any
// other at once.
void showNode(GuiNode& node);
void hideNode(GuiNode& node);

} // namespace menu_action

// Closes its own menu through the queue.
class PopAction final : public GuiMenuAction {
public:
    explicit PopAction(GuiMenu& menu) : GuiMenuAction(menu, kModeClick) {}
    void execute(const orlet::OlQID& actionParam, std::int32_t flags) override;
};

// Opens "nextMenu" through the queue.
class PushAction final : public GuiMenuAction {
public:
    explicit PushAction(GuiMenu& menu) : GuiMenuAction(menu, kModeClick) {}
    void execute(const orlet::OlQID& actionParam, std::int32_t flags) override;

protected:
    void load(const GutElement& element) override;

private:
    orlet::OlQID nextMenu_;
};

// Closes its own menu, then opens "nextMenu"; shows and hides tagged nodes
// of the next menu at once and of its own menu once it has closed.
class ReplaceAction final : public GuiMenuAction {
public:
    explicit ReplaceAction(GuiMenu& menu) : GuiMenuAction(menu, kModeClick) {}
    void execute(const orlet::OlQID& actionParam, std::int32_t flags) override;
    void onMenuClosed() override;

protected:
    void load(const GutElement& element) override;

private:
    orlet::OlQID nextMenu_;
    std::vector<orlet::OlQID> showSelf_;
    std::vector<orlet::OlQID> hideSelf_;
    std::vector<orlet::OlQID> showNext_;
    std::vector<orlet::OlQID> hideNext_;
};

// Closes its own menu while "nextMenu" opens.
class ReplaceCrossAction final : public GuiMenuAction {
public:
    explicit ReplaceCrossAction(GuiMenu& menu) : GuiMenuAction(menu, kModeClick) {}
    void execute(const orlet::OlQID& actionParam, std::int32_t flags) override;

protected:
    void load(const GutElement& element) override;

private:
    orlet::OlQID nextMenu_;
};

// Opens the dialog menu through the list unless the game takes the input.
class DialogAction final : public GuiMenuAction {
public:
    explicit DialogAction(GuiMenu& menu) : GuiMenuAction(menu, kModeClick) {}
    void execute(const orlet::OlQID& actionParam, std::int32_t flags) override;

protected:
    void load(const GutElement& element) override;

private:
    orlet::OlQID dialogMenu_;
    std::uint32_t inputCode_ = 0;
    std::uint32_t inputValue_ = 0;
};

// Shows, hides and switches tagged nodes of its own menu; the roll-over and
// roll-out types are this with their mode.
class WidgetAction final : public GuiMenuAction {
public:
    WidgetAction(GuiMenu& menu, std::int32_t mode) : GuiMenuAction(menu, mode) {}
    void execute(const orlet::OlQID& actionParam, std::int32_t flags) override;

protected:
    void load(const GutElement& element) override;

private:
    void switchNode(GuiNode& node) const;

    std::vector<orlet::OlQID> show_;
    std::vector<orlet::OlQID> hide_;
    std::vector<orlet::OlQID> switch_;
};

// Opens, closes and switches several menus and shows and hides nodes, each
// entry after its own delay, over the updates that follow the click.
class OpenCloseAction final : public GuiMenuAction {
public:
    explicit OpenCloseAction(GuiMenu& menu) : GuiMenuAction(menu, kModeClick) {}
    void execute(const orlet::OlQID& actionParam, std::int32_t flags) override;
    void update(float dt) override;

protected:
    void load(const GutElement& element) override;

private:
    struct MenuEntry {
        orlet::OlQID menu;
        std::uint16_t priority = 0; // open and switch entries
        float delay = 0.0f;
        float time = 0.0f; // 0: the default transition time
        bool done = false;
    };
    struct WidgetEntry {
        orlet::OlQID tag;
        orlet::OlQID menu;
        float delay = 0.0f;
        bool done = false;
    };

    // Carries out every entry that is due at `t`; true when the run has
    // nothing left to do.
    bool process(float t);
    void processWidgets(std::vector<WidgetEntry>& entries, float t, bool show);
    void finishRun();

    std::vector<MenuEntry> open_;
    std::vector<MenuEntry> close_;
    std::vector<MenuEntry> switch_;
    std::vector<WidgetEntry> showWidget_;
    std::vector<WidgetEntry> hideWidget_;
    float elapsed_ = 0.0f;
    std::int32_t runFlags_ = 0;
    bool running_ = false;
};

} // namespace tvn::gui
