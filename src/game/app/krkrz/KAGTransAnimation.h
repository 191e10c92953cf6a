#pragma once
// The transition animations a layer holds: the least the layer reads of
// them (their step and a dash's timing).
//
// Stand-in: the renderer's transition animations plug in here.
#include <cstdint>

namespace mirel::app::krkrz {

class IKAGTransAnimation {
public:
    virtual ~IKAGTransAnimation() = default;
    // False once finished.
    virtual bool update() = 0;
};

// A dash keeps its layer's draw offsets off while it lives; the layer
// raises and lowers the count around it.
class KAGTransDash {
public:
    KAGTransDash(std::int32_t start, std::int32_t duration) : start_(start), duration_(duration) {}
    std::int32_t start() const { return start_; }
    std::int32_t duration() const { return duration_; }

private:
    std::int32_t start_;
    std::int32_t duration_;
};

} // namespace mirel::app::krkrz
