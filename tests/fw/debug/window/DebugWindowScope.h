#pragma once
// The debug windows' surroundings for one test: the debug text enabled with
// an empty frame, and the screen the windows centre on.
#include <vector>

#include "DebugQuadText.h"
#include "dravel/fw/debug/DebugMenuManager.h"
#include "dravel/fw/debug/DebugString.h"

namespace dravel::test {

class DebugWindowScope {
public:
    explicit DebugWindowScope(int width = 1280, int height = 720)
        : wasEnabled_(fw::debug::DebugString::isEnabled()), screen_(fw::debug::DebugMenuManager::screen())
    {
        fw::debug::DebugString::setEnabled(true);
        takePlaced();
        fw::debug::DebugMenuManager::setScreen({0, 0, width, height, 1.0f});
    }
    ~DebugWindowScope()
    {
        takePlaced();
        fw::debug::DebugString::setEnabled(wasEnabled_);
        fw::debug::DebugMenuManager::setScreen(screen_);
    }
    DebugWindowScope(const DebugWindowScope&) = delete;
    DebugWindowScope& operator=(const DebugWindowScope&) = delete;

    // What the frame queued so far, read back; the queue is emptied.
    static std::vector<DebugPlaced> takePlaced()
    {
        std::vector<DebugPlaced> placed =
            readDebugQuads(fw::debug::DebugString::quads(), fw::debug::DebugString::quadCount());
        // Building the table empties the queue, as a draw would.
        fw::debug::DebugString::buildFontTable();
        fw::debug::DebugString::resetLineCounter();
        return placed;
    }
    // The texts the frame queued so far (boxes left out), and forgets all.
    static std::vector<DebugPlaced> takeTexts()
    {
        std::vector<DebugPlaced> texts;
        for (auto& placed : takePlaced()) {
            if (!placed.text.empty()) {
                texts.push_back(std::move(placed));
            }
        }
        return texts;
    }

private:
    bool wasEnabled_;
    fw::debug::DebugScreen screen_;
};

} // namespace dravel::test
