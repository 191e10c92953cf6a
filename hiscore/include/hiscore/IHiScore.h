#pragma once
// The store client (achievements, statistics, cloud files): one process-wide
// instance that may be absent.
//
// Stand-in: only what the engine's achievement listener asks of the store
// client is here. The real store client (start-up, terminate, per-frame
// steps, achievements, leaderboards, cloud files) plugs in behind this
// interface and registers itself with setInstance.
#include <string>

namespace hiscore {

class IHiScore {
public:
    // The signed-in player's platform user id; empty when the store reports
    // none.
    virtual std::string getUserId() const = 0;

    virtual ~IHiScore() = default;
};

// The registered store client, or null when none runs.
IHiScore* instance();
// Registers the store client (null removes it). The caller keeps ownership
// and removes it before destroying it.
void setInstance(IHiScore* client);

} // namespace hiscore
