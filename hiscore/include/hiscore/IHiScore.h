#pragma once
// The store client (achievements, statistics, cloud files): one process-wide
// instance that may be absent.
//
// Stand-in: only what the engine's achievement listener and the save
// database's cloud transfer ask of the store client is here. The real store
// client (start-up, terminate, per-frame steps, achievements, leaderboards,
// cloud files) plugs in behind this interface and registers itself with
// setInstance; until then LocalStore.h keeps the cloud files in a folder.
#include <cstdint>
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

    // --- cloud files ---------------------------------------------------------------

    // Answer of getCloudFileInfo for a name the store does not hold.
    static constexpr int kErrorNoCloudFile = -14206;
    // The store's limit for one file and for all of a player's files.
    static constexpr std::int32_t kMaxCloudBytes = 104857600;

    // The store platform's name ("steam", "googleplay", "gamecenter", ...).
    virtual std::string getPlatformName() const = 0;
    // The signed-in player's id as text.
    virtual std::string getPlayerId() const = 0;
    // 1 with the file's time (seconds since 1970) and size, or
    // kErrorNoCloudFile.
    virtual int getCloudFileInfo(const std::string& name, std::int64_t& time, std::int32_t& size) = 0;
    // True when the store accepted the file; false above the file limit or
    // the player's remaining quota (both logged) or when it cannot be stored.
    virtual bool saveToCloud(const std::string& name, const void* data, std::int32_t size) = 0;
    // Up to `size` bytes of the file into `buffer`: the number read, 0 when
    // there is no such file or it cannot be read.
    virtual std::int32_t loadFromCloud(const std::string& name, void* buffer, std::int32_t size) = 0;

    virtual ~IHiScore() = default;
};

// The registered store client, or null when none runs.
IHiScore* instance();
// Registers the store client (null removes it). The caller keeps ownership
// and removes it before destroying it.
void setInstance(IHiScore* client);

} // namespace hiscore
