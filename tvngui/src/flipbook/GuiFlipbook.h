#pragma once
// A flipbook: an animation as one texture per frame, each with the time at
// which it ends, and the range and count it loops with. The flipbook loader
// makes them; movie nodes pick the frame for their playing time. Complete
// when made, never changed afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"

namespace tvn::gui {

class GuiServices;

struct GuiFlipbookFrame {
    // Milliseconds from the start of the animation.
    std::int32_t endTime = 0;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
};

// How a flipbook repeats: a loop count below 0 plays once and holds the
// loop end; 0 repeats endlessly; above 0 plays the range from the loop begin
// to the loop end that many times in all (the first pass from time 0), then
// holds the loop end. Times in milliseconds.
struct GuiFlipbookLoop {
    std::int32_t loopCount = 1;
    std::int32_t loopBeginTime = 0;
    std::int32_t loopEndTime = 0;
};

class GuiFlipbook : public orlet::OlRefCountedAttr<orlet::noncopyable, int> {
public:
    GuiFlipbook(std::string name, GuiServices* owner, std::vector<GuiFlipbookFrame> frames, GuiFlipbookLoop loop);
    ~GuiFlipbook() override = default;

    // The full path of the animation file.
    const std::string& getName() const { return name_; }
    GuiServices* getOwner() const { return owner_; }
    const std::vector<GuiFlipbookFrame>& getFrames() const { return frames_; }
    std::int32_t getLoopCount() const { return loop_.loopCount; }
    std::int32_t getLoopBeginTime() const { return loop_.loopBeginTime; }
    std::int32_t getLoopEndTime() const { return loop_.loopEndTime; }

    // The index of the frame shown `milliseconds` after the start, the loop
    // applied: the first frame whose end is at or after the looped time, else
    // the last; -1 without frames.
    std::int32_t frameIndexAt(std::int64_t milliseconds) const;
    // The looped time itself, limited to the loop end.
    std::int64_t loopedTime(std::int64_t milliseconds) const;

private:
    std::string name_;
    GuiServices* owner_;
    std::vector<GuiFlipbookFrame> frames_;
    GuiFlipbookLoop loop_;
};

} // namespace tvn::gui
