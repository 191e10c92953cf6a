/*
 * Fills a buffer with random bytes that are never 0 or 255, by drawing batches from OpenSSL's
 * generator and keeping only the values that pass.
 */
#include "dravel/fw/crypt/KeyBytes.h"

#include <array>

#include <openssl/rand.h>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::crypt {

bool drawKeyBytes(std::uint8_t* out, std::size_t count)
{
    // 254 of 256 values pass, so one batch nearly always suffices.
    std::array<std::uint8_t, 64> batch{};
    std::size_t filled = 0;
    while (filled < count) {
        if (RAND_bytes(batch.data(), static_cast<int>(batch.size())) != 1) {
            debugPrint("[ERROR] drawKeyBytes: the random generator failed\n");
            // Earlier batches may already have put bytes into `out`, so only a true return means
            // that all `count` of them are set.
            return false;
        }
        for (std::size_t next = 0; next < batch.size() && filled < count; ++next) {
            if (batch[next] != 0 && batch[next] != 255) {
                out[filled++] = batch[next];
            }
        }
    }
    return true;
}

} // namespace dravel::fw::crypt
