#pragma once
// Folding of a dispatch batch: events of one kind that arrive in a row within
// a frame are delivered as one.
#include "dravel/fw/io/hid/HidEvent.h"

namespace dravel::fw::io::hid {

// Touch events fold into one while their points add up to at most this many.
inline constexpr int kHidFoldedTouchPoints = 2;

// Folds the events that follow batch[index] into it and marks them consumed:
// for TouchBegin, TouchEnd and TouchCancel the following events of the same
// kind while the merged count stays within kHidFoldedTouchPoints (points
// appended, the first event's mouse code kept); for Scroll the whole run of
// following Scroll events (deltas added). Other kinds are left alone.
void foldFollowing(HidEvent* batch, int count, int index);

} // namespace dravel::fw::io::hid
