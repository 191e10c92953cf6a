/*
 * Merges a run of neighbouring events of one kind into the first, in place, and marks the absorbed
 * ones Consumed so that a forward walk over the batch can skip them.
 */
#include "fw/io/hid/HidCoalesce.h"

namespace dravel::fw::io::hid {

void foldFollowing(HidEvent* batch, int count, int index)
{
    HidEvent& merged = batch[index];
    switch (merged.kind) {
    case HidEventKind::TouchBegin:
    case HidEventKind::TouchEnd:
    case HidEventKind::TouchCancel:
        for (int j = index + 1; j < count && batch[j].kind == merged.kind; ++j) {
            HidEvent& next = batch[j];
            // Tested before a point is copied, so an event is folded whole or not at all: 1 + 1
            // fits the limit of 2, 1 + 2 does not.
            if (merged.count + next.count > kHidFoldedTouchPoints) {
                break;
            }
            for (int p = 0; p < next.count; ++p) {
                merged.addPoint(next.x[p], next.y[p]);
            }
            next.kind = HidEventKind::Consumed;
        }
        break;
    case HidEventKind::Scroll:
        // The whole run, so that no wheel step is delivered on its own.
        for (int j = index + 1; j < count && batch[j].kind == HidEventKind::Scroll; ++j) {
            merged.delta += batch[j].delta;
            batch[j].kind = HidEventKind::Consumed;
        }
        break;
    default:
        break;
    }
}

} // namespace dravel::fw::io::hid
