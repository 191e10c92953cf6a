#pragma once
// The touch release the movie and sound tests share.
#include <cstdint>

namespace mirel::app::frame {

// With at least one point: sets `seen` and answers true (consumed); an
// empty release is left to the next frame.
inline bool testInputSeen(std::int32_t count, std::int32_t& seen)
{
    if (count <= 0) {
        return false;
    }
    seen = 1;
    return true;
}

} // namespace mirel::app::frame
