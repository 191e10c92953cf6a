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
    // The store's language as an engine language index; negative when the
    // store names none.
    virtual int getLanguageIndex() const { return -1; }
    // The platform implementation's own debug-log switch.
    virtual void setDebugLog(bool /*on*/) {}

    virtual ~IHiScore() = default;
};

// The registered store client, or null when none runs.
IHiScore* instance();
// Registers the store client (null removes it). The caller keeps ownership
// and removes it before destroying it.
void setInstance(IHiScore* client);

} // namespace hiscore
