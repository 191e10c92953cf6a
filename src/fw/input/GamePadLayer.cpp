/*
 * Snapshots a pad's type and held mask at each update and counts the updates.
 */
#include "dravel/fw/input/GamePadLayer.h"

#include "dravel/fw/input/GamePad.h"

namespace dravel::fw::input {

void GamePadLayer::update(const GamePad& pad)
{
    padType_ = pad.padType();
    held_ = pad.onMask();
    ++updateCount_;
}

} // namespace dravel::fw::input
