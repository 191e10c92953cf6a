/*
 * Maps named layout properties to the settings of a carousel list. The table base holds the
 * name-to-handler pairs given by the constructor, and apply() walks the elements and lets the
 * matching handlers write into the list. The table keeps no state about the list being read, since
 * the list is passed in and carries the pass flag itself.
 */
#pragma once
// The layout-property table of a carousel list, from "CollisionName" on.
#include "../node/NodePropertyTable.h"

namespace tvn::gui {

class AttachmentListComponentNode;

// The list names this class as a friend, which is what lets the handlers write its private fields
// directly.
class AttachmentListComponentNodeData : public NodePropertyTable<AttachmentListComponentNode> {
public:
    // Registers all the handlers below under their property names; one that is declared but not
    // entered there is never reached through the table.
    AttachmentListComponentNodeData();

    // Every property from `first` on; a referring element's (`reference`)
    // gives only the margins and DefaultNum.
    void apply(const GutElement* first, AttachmentListComponentNode& list, bool reference) const;

private:
    // The handlers share one static signature so that their addresses fit the same table entry.
    // The result is true in each of them, even if the value was skipped.
    static bool collisionName(AttachmentListComponentNode& list, const GutElement& element);
    static bool itemName(AttachmentListComponentNode& list, const GutElement& element);
    static bool prevButtonName(AttachmentListComponentNode& list, const GutElement& element);
    static bool nextButtonName(AttachmentListComponentNode& list, const GutElement& element);
    static bool direction(AttachmentListComponentNode& list, const GutElement& element);
    static bool attachPoint(AttachmentListComponentNode& list, const GutElement& element);
    static bool isRotate(AttachmentListComponentNode& list, const GutElement& element);
    static bool isVisibleBack(AttachmentListComponentNode& list, const GutElement& element);
    static bool fadeOutsideCount(AttachmentListComponentNode& list, const GutElement& element);
    // These four and defaultNum() ignore the list's pass flag; a new handler that should not react
    // to a referring element must test it itself.
    static bool leftMargin(AttachmentListComponentNode& list, const GutElement& element);
    static bool topMargin(AttachmentListComponentNode& list, const GutElement& element);
    static bool rightMargin(AttachmentListComponentNode& list, const GutElement& element);
    static bool bottomMargin(AttachmentListComponentNode& list, const GutElement& element);
    static bool defaultNum(AttachmentListComponentNode& list, const GutElement& element);
    static bool selectedScale(AttachmentListComponentNode& list, const GutElement& element);
    static bool selectedPosition(AttachmentListComponentNode& list, const GutElement& element);
    static bool unSelectedAlpha(AttachmentListComponentNode& list, const GutElement& element);
    static bool scrollMoveRate(AttachmentListComponentNode& list, const GutElement& element);
    static bool maxVelocity(AttachmentListComponentNode& list, const GutElement& element);
    static bool acceleration(AttachmentListComponentNode& list, const GutElement& element);
    static bool gradationDirection(AttachmentListComponentNode& list, const GutElement& element);
    static bool startGradationColor(AttachmentListComponentNode& list, const GutElement& element);
    static bool endGradationColor(AttachmentListComponentNode& list, const GutElement& element);
    static bool gradationCount(AttachmentListComponentNode& list, const GutElement& element);
};

} // namespace tvn::gui
