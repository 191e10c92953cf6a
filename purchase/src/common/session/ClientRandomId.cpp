// The client's random ids: an MD5 over the time, a seed and a counter.
#include <array>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <utility>

#include "dravel/fw/util/MD5.h"
#include "purchase/Client.h"

namespace purchase {
namespace {

// Writes the low N bytes of value, lowest first, on any host: 0x01020304 with N = 4 becomes 04 03
// 02 01.
template <std::size_t N>
void putLittleEndian(std::uint8_t* out, std::uint64_t value)
{
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

// Hashes 16 bytes, 8 of seconds, 4 of seed and 4 of counter, and keeps the first four digest
// bytes. The counter changes the input of calls made within the same second. A fixed seed and
// clock repeat the same row of ids.
int Client::nextRandomId()
{
    std::array<std::uint8_t, 16> input{};
    {
        std::lock_guard lock(randomMutex_);
        ++idCounter_;
        // The clock source runs with randomMutex_ held, so a slow one holds up every other caller.
        const std::int64_t seconds = randomClock_ ? randomClock_() : static_cast<std::int64_t>(std::time(nullptr));
        putLittleEndian<8>(input.data(), static_cast<std::uint64_t>(seconds));
        putLittleEndian<4>(input.data() + 8, randomSeed_);
        putLittleEndian<4>(input.data() + 12, idCounter_);
    }
    const dravel::fw::MD5::Digest digest = dravel::fw::MD5::digest(input.data(), input.size());
    const std::uint32_t value = static_cast<std::uint32_t>(digest[0]) | (static_cast<std::uint32_t>(digest[1]) << 8) |
                                (static_cast<std::uint32_t>(digest[2]) << 16) |
                                (static_cast<std::uint32_t>(digest[3]) << 24);
    // Clearing the top bit keeps the id from 0 to 2147483647; portForRequest needs that, since a
    // negative id would give a negative remainder.
    return static_cast<int>(value & 0x7FFFFFFFu);
}

// The counter restarts with the seed, so setting the same seed again replays the ids when the
// clock gives the same seconds.
void Client::setRandomSeed(std::uint32_t seed)
{
    std::lock_guard lock(randomMutex_);
    randomSeed_ = seed;
    idCounter_ = 0;
}

// An empty source brings back the system time.
void Client::setRandomClock(SecondsSource source)
{
    std::lock_guard lock(randomMutex_);
    randomClock_ = std::move(source);
}

} // namespace purchase
