#pragma once
// The debug windows' surroundings for one test: the debug text enabled with
// an empty frame, and the screen the windows centre on.
#include <vector>

#include "dravel/fw/debug/DebugMenuManager.h"
#include "dravel/fw/debug/DebugString.h"

namespace dravel::test {

class DebugWindowScope {
public:
    explicit DebugWindowScope(int width = 1280, int height = 720)
        : wasEnabled_(fw::debug::DebugString::isEnabled()), screen_(fw::debug::DebugMenuManager::screen())
    {
        fw::debug::DebugString::setEnabled(true);
        fw::debug::DebugString::takeFramePlaced();
        fw::debug::DebugMenuManager::setScreen({0, 0, width, height, 1.0f});
    }
    ~DebugWindowScope()
    {
        fw::debug::DebugString::takeFramePlaced();
        fw::debug::DebugString::setEnabled(wasEnabled_);
        fw::debug::DebugMenuManager::setScreen(screen_);
    }
    DebugWindowScope(const DebugWindowScope&) = delete;
    DebugWindowScope& operator=(const DebugWindowScope&) = delete;

    // The texts the frame placed so far (boxes left out), and forgets all.
    static std::vector<fw::debug::DebugString::Placed> takeTexts()
    {
        std::vector<fw::debug::DebugString::Placed> texts;
        for (auto& placed : fw::debug::DebugString::takeFramePlaced()) {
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
