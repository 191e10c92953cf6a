#pragma once
// A self-scrolling list for credit rolls: the menu queues entries (items
// showing an image, blank gaps, animation cues), starts the list, and the
// list moves a content node up by a fixed number of pixels every frame.
// Entries are made into nodes as the space below the last one comes into
// view; items that leave at the top go back to a pool, kept per template,
// so a long roll holds a bounded number of nodes. One animation (a tag and a
// label) can be named as the end of the sequence: when it ends, the
// listeners are told.
//
// Sources: AutoScrollListComponentNode.cpp (layout, copying, the face),
// AutoScrollListComponentNode_fill.cpp (the frame step, filling, recycling,
// animation cues).
#include <cstdint>
#include <vector>

#include "orlet/OlQID.h"
#include "ComponentNode.h"
#include "IGuiAutoScrollListComponent.h"

namespace tvn::gui {

class ListItemComponentNode;

class AutoScrollListComponentNode : public ComponentNode, public IGuiAutoScrollListComponent {
public:
    static constexpr std::int32_t kEntryItem = 1;
    static constexpr std::int32_t kEntryBlank = 3;
    static constexpr std::int32_t kEntryAnimation = 4;
    static constexpr std::int32_t kStateReset = 0;
    static constexpr std::int32_t kStatePlaying = 1;
    static constexpr std::int32_t kStateStopped = 2;
    // Pixels per frame when ScrollSpeed is missing, 0 or below.
    static constexpr float kDefaultSpeed = 0.1f;
    // A larger ListItemNum from a layout file makes no placeholders: the
    // count sizes the entry list.
    static constexpr std::int32_t kMaxPlaceholderCount = 4096;

    struct Entry {
        std::int32_t kind = 0;
        // The item node while the entry is live; owned by the pool.
        ListItemComponentNode* node = nullptr;
        // Item: the image asset label; animation: the tag.
        orlet::OlQID assetOrTag;
        orlet::OlQID label;
        // The running number given when the entry was made into nodes.
        std::int32_t number = -1;
        std::int32_t templateIndex = -1;
        // Negative takes the template image's chip.
        std::int32_t chip = -1;
        float height = 0.0f;
    };

    explicit AutoScrollListComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr)
        : ComponentNode(owner, parent)
    {
        listeners_.reserve(2);
    }
    // Leaves the timelines of the widget's nodes it listens to, detaches the
    // pooled items from the content, then deletes them and the templates.
    ~AutoScrollListComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberAutoScrollList; }
    IGuiAutoScrollListComponent* asAutoScrollListFace() override { return this; }
    AutoScrollListComponentNode* asAutoScrollListComponent() override { return this; }
    // The component's own, then Dir, StartOffset, ScrollSpeed, ListItemNum.
    const GutElement* loadLayout(const GutElement& element) override;
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The component copy only: templates and content are taken again at the
    // copy's first relayout.
    void copyFrom(const GuiNode& source) override;
    // Any range end on a timeline the list listens to tells every listener
    // that the sequence ended (no "out_start" hide: the label is not read).
    void onEndAnimation(IGuiNode* node, const orlet::OlQID& label) override;

    // --- IGuiAutoScrollListComponent ---------------------------------------------
    void addBehavior(IGuiAnimationBehavior* listener) override;
    void removeBehavior(IGuiAnimationBehavior* listener) override;
    void clearEntries() override;
    void addItemEntry(std::int32_t templateIndex, const orlet::OlQID& assetLabel, std::int32_t chip) override;
    void addBlankEntry(float height) override;
    void addAnimationEntry(const orlet::OlQID& tag, const orlet::OlQID& label) override;
    void setEndAnimation(const orlet::OlQID& tag, const orlet::OlQID& label) override;
    std::int32_t start() override;
    void stop() override { state_ = kStateStopped; }
    bool setupDummyEntries() override;

    // --- Read by tests -----------------------------------------------------------
    std::int32_t getState() const { return state_; }
    std::int32_t getDirection() const { return direction_; }
    std::int32_t getStartOffset() const { return startOffset_; }
    float getSpeed() const { return speed_; }
    std::int32_t getPlaceholderCount() const { return placeholderCount_; }
    float getFillPosition() const { return fillPosition_; }
    std::int32_t getNextEntry() const { return nextEntry_; }
    const std::vector<Entry>& getEntries() const { return entries_; }
    std::size_t getLiveCount() const { return liveEntries_.size(); }
    std::size_t getPoolSize() const { return pool_.size(); }
    std::size_t getTemplateCount() const { return templates_.size(); }
    GuiNode* getContent() const { return content_; }

protected:
    // Takes the list-item children as templates and makes the content node
    // (both once), then the component's relayout.
    void onRelayoutDone() override;
    // Moves the content (playing, direction 0) and fills.
    void onPreUpdate(float dt) override;

private:
    void applyProperties(const GutElement& element);
    // Detaches every pooled item from the content and deletes it.
    void releasePool();
    void fill();
    // Entry `index` into a live item at the fill position; false when it
    // has no template to come from.
    bool materializeItem(std::size_t index);
    ListItemComponentNode* takeItemNode(std::int32_t templateIndex);
    void applyImage(ListItemComponentNode& item, const ListItemComponentNode& source, const Entry& entry);
    void recycle();
    void playAnimationEntry(const Entry& entry);

    std::vector<IGuiAnimationBehavior*> listeners_;
    std::vector<Entry> entries_;
    // Indices into entries_ (kept as indices: adding entries while playing
    // moves the records).
    std::vector<std::size_t> liveEntries_;
    // Out of the children; owned.
    std::vector<ListItemComponentNode*> templates_;
    // Every item cloned so far, live (selected, a child of the content) or
    // free; owned.
    std::vector<ListItemComponentNode*> pool_;
    // A child; destroyed with the children.
    GuiNode* content_ = nullptr;
    std::int32_t direction_ = 0;
    std::int32_t state_ = kStateReset;
    orlet::OlQID endTag_;
    orlet::OlQID endLabel_;
    std::int32_t startOffset_ = 0;
    float speed_ = kDefaultSpeed;
    // Content y at which the next entry goes.
    float fillPosition_ = 0.0f;
    std::int32_t nextEntry_ = 0;
    std::int32_t placeholderCount_ = 0;
    // The list listens to timelines of other nodes of its widget, which may
    // outlive it (set when the end animation was cued).
    bool listensOutside_ = false;
};

} // namespace tvn::gui
