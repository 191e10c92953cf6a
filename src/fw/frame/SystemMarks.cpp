#include "fw/frame/SystemMarks.h"

#include <algorithm>

#include "fw/frame/WaitingMark.h"

namespace dravel::fw::frame {

SystemMarks::SystemMarks(SystemMarksHost& host) : host_(host) {}

void SystemMarks::setMark(MarkKind kind, standby::WaitingMark* mark)
{
    marks_[static_cast<int>(kind)] = mark;
}

void SystemMarks::showMark(MarkKind kind, bool shown)
{
    standby::WaitingMark* mark = marks_[static_cast<int>(kind)];
    if (mark == nullptr) return;
    if (shown) {
        mark->show();
    } else {
        mark->hide();
    }
}

bool SystemMarks::push(MarkKind kind, bool blocksInput)
{
    std::vector<bool>& requests = stack(kind);
    const bool wasEmpty = requests.empty();
    requests.push_back(blocksInput);
    // A waiting player should not be left looking at a busy or text cursor.
    if (updateInputBlock()) host_.showArrowCursor();
    if (!wasEmpty) return false;
    // Only the waiting mark has a way to show; the networking and accessing
    // marks are made, stepped and drawn, and stay hidden.
    if (kind == MarkKind::kWaiting) showMark(kind, true);
    return true;
}

bool SystemMarks::pop(MarkKind kind, int count)
{
    std::vector<bool>& requests = stack(kind);
    // A negative count would cut past the end of the stack; it removes nothing.
    if (requests.empty() || count < 0) return false;
    const auto size = static_cast<int>(requests.size());
    if (count == 0 || count >= size) return clear(kind);
    requests.resize(static_cast<std::size_t>(size - count));
    updateInputBlock();
    return false;
}

bool SystemMarks::clear(MarkKind kind)
{
    std::vector<bool>& requests = stack(kind);
    if (requests.empty()) return false;
    requests.clear();
    updateInputBlock();
    showMark(kind, false);
    return true;
}

bool SystemMarks::updateInputBlock()
{
    const bool blocked = std::any_of(stacks_.begin(), stacks_.end(), [](const std::vector<bool>& s) {
        return std::find(s.begin(), s.end(), true) != s.end();
    });
    if (!blocked) {
        inputBlocked_ = false;
        return false;
    }
    if (inputBlocked_) return false;
    inputBlocked_ = true;
    host_.stopVibration();
    host_.clearInputState();
    return true;
}

int SystemMarks::pending(MarkKind kind) const
{
    return static_cast<int>(stacks_[static_cast<int>(kind)].size());
}

} // namespace dravel::fw::frame
