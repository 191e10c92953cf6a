#include "game/app/krkrz/base/KagRandom.h"

namespace mirel::app::krkrz::KagRandom {
namespace {

std::uint32_t& state()
{
    static std::uint32_t value = 1;
    return value;
}

} // namespace

std::int32_t next()
{
    // A linear congruential step; the high bits are the well-mixed ones.
    std::uint32_t& s = state();
    s = s * 214013u + 2531011u;
    return static_cast<std::int32_t>((s >> 16) & 0x7FFFu);
}

void seed(std::uint32_t value)
{
    state() = value;
}

} // namespace mirel::app::krkrz::KagRandom
