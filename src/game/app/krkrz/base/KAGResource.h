#pragma once
// Between the KAG runtime and the resource loader: resource paths below the
// loader's root, layer-picture requests, and the one list of layer-picture
// requests that have not arrived yet, which the per-frame update waits on.
//
// Main thread only; the list is not locked.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::krkrz {

class KAGResource {
public:
    using Clock = std::chrono::steady_clock;

    // A request still waited for: the name as requested and the loader's id.
    struct PendingRequest {
        std::string name;
        std::int32_t id = 0;
        Clock::time_point since;
    };

    // A request that has not arrived after this long is given up, so that the
    // update never waits for ever on a picture the loader will not deliver.
    static constexpr std::chrono::seconds kSyncTimeout{30};

    // The loader's root, "/" and `name`. Names come from scripts, saves and
    // configuration files, so an absolute name or one holding a ".." part, a
    // backslash or a NUL byte is refused ("makePath refused %s"): the result
    // is empty, which every caller reads as a missing file. Empty as well
    // without a loader.
    static std::string makePath(std::string_view name);

    // Asks the loader for `name` (hint "layer", flags 1), records the request
    // and logs "loadRequest %d %s". The id, or 0 when the request was not
    // made (no loader, or the loader's queue is full); 0 is not recorded.
    static std::int32_t loadRequest(const char* name);
    // Withdraws every pending entry with `id`, logging "PopSyncReq %d" for
    // each; an id not pending changes nothing.
    static void PopSyncReq(std::int32_t id);
    // Sweeps the list: entries whose picture has arrived leave it ("sync ok
    // %d"), entries older than kSyncTimeout are dropped ("sync timeout %d
    // %s"). True while any entry remains; false and silent on an empty list.
    static bool isSyncPending();
    static bool isSyncPending(Clock::time_point now);

    static std::size_t pendingCount();
    // Empties the list (`Kag::terminate`).
    static void clearPending();
};

} // namespace mirel::app::krkrz
