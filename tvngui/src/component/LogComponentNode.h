#pragma once
// A log: a growing column of text lines, each a copy of a template item
// whose text nodes tagged "logtext" receive the text. Lines are revealed one
// per add interval; after each reveal the view fits its content and scrolls
// to the bottom. At its first relayout the log turns its view element into
// a list scroll view and keeps its lines there; it takes no input itself.
#include <cstdint>
#include <string>

#include "orlet/OlQID.h"
#include "ComponentNode.h"
#include "IGuiLogComponent.h"

namespace tvn::gui {

class ListScrollViewComponentNode;
class LogComponentNodeData;

class LogComponentNode : public ComponentNode, public IGuiLogComponent {
public:
    explicit LogComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : ComponentNode(owner, parent) {}
    // Deletes the template (kept out of the children) and the lines.
    ~LogComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberLog; }
    IGuiLogComponent* asLogFace() override { return this; }
    LogComponentNode* asLogComponent() override { return this; }
    // The component's own, then the log's from "ItemName" on.
    const GutElement* loadLayout(const GutElement& element) override;
    // The same over a copy, without ItemName and ViewName.
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The settings of a source log; the template and the view element found
    // again by name among the copied children (the template cloned when the
    // source had taken its own out of them).
    void copyFrom(const GuiNode& source) override;

    // --- IGuiLogComponent ---------------------------------------------------------
    IGuiListItemComponent* addLog(const std::string& text) override;
    void clearLog() override;

    // --- Read by tests and the list scroll view's owner --------------------------
    ListScrollViewComponentNode* getListScrollView() const { return scrollView_; }
    GuiNode* getItemTemplate() const { return itemTemplate_; }
    float getAddInterval() const { return addInterval_; }
    bool isAddAnimated() const { return addAnimated_; }
    // The index of the next line to reveal; −1 when none is pending.
    std::int32_t getNextLine() const { return nextLine_; }

protected:
    // Binding: the view element becomes a list scroll view, the template
    // leaves the children.
    void onRelayoutDone() override;
    // Reveals the lines whose turn has come.
    void onUpdate(float dt) override;

private:
    friend class LogComponentNodeData;

    void applyProperties(const GutElement& element, const GutElement* stop, bool firstLoad);
    // `name`'s direct child becomes the template, hidden at once.
    void takeTemplate(const orlet::OlQID& name);
    // Template and view element from a source log, by name.
    void findPartsOf(const LogComponentNode& source);
    // Reveals the pending lines due now; true when one was.
    bool revealDueLines();

    // Out of the children once bound; owned then.
    GuiNode* itemTemplate_ = nullptr;
    // A child until binding replaces it.
    GuiNode* viewElement_ = nullptr;
    // A child from binding on.
    ListScrollViewComponentNode* scrollView_ = nullptr;
    float addInterval_ = 0.0f;
    float elapsed_ = 0.0f;
    std::int32_t nextLine_ = -1;
    bool templateVisible_ = false;
    bool addAnimated_ = true;
    // The template was taken out of the children (binding) and is owned.
    bool templateDetached_ = false;
};

} // namespace tvn::gui
