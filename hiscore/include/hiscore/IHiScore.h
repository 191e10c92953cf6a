#pragma once
// The store client behind the achievements module: one implementation of
// this interface per store. The slot order is the interface's contract; the
// operations that follow the frame convention answer 0 while working,
// positive when done and negative on error.
#include <cstdint>

namespace hiscore {

// Results of the module and of the store implementations.
inline constexpr int kErrorSignerNoImplementation = -14055;
inline constexpr int kErrorNoImplementation = -14056;
inline constexpr int kErrorStoreStart = -14201;
inline constexpr int kErrorAchievement = -14202;
inline constexpr int kErrorSignIn = -14203;
// No store client is configured for this run.
inline constexpr int kErrorNoStoreClient = -14204;
inline constexpr int kErrorNotSupported = -14205;
inline constexpr int kErrorNoCloudFile = -14206;

class IHiScore {
public:
    // The store's limit for one cloud file.
    static constexpr int kMaxCloudBytes = 104857600;

    virtual int doInitialize(int logEnabled) = 0;
    virtual int shutdown() = 0;
    virtual int runCallbacks() = 0;
    virtual void setLogEnabled(int on) = 0;
    virtual int getLogEnabled() const = 0;
    virtual int signIn() = 0;
    virtual int reservedSlot6() = 0;
    virtual int setAchievement(const char* id) = 0;
    virtual int setLeaderboardScore(const char* id, int value) = 0;
    virtual int getLeaderboardScore(const char* id, int* value) = 0;
    virtual void showAchievements() = 0;
    virtual void reservedSlot11() = 0;
    // 0 or more on success, negative on error.
    virtual int getAchievementState(const char* id, int* value) = 0;
    // The store's player id as text; empty before initialisation.
    virtual const char* getPlayerId() const = 0;
    virtual const char* getPlatformName() const = 0;
    virtual bool reservedSlot15() = 0;
    virtual bool saveToCloud(const char* name, const void* data, int size) = 0;
    // Bytes read into `buffer` (at most `size`).
    virtual int loadFromCloud(const char* name, void* buffer, int size) = 0;
    virtual int getCloudMaxSize() const = 0;
    virtual bool reservedSlot19() = 0;
    // The engine language number of the store's language, or -1.
    virtual int getLanguage() const = 0;
    // 1 with the file's time (seconds since 1970) and size; negative when the
    // store holds no such file.
    virtual int getCloudFileInfo(const char* name, std::int64_t* time, int* size) = 0;
    // Whether `text` is an identifier of this store.
    virtual bool isPlatformId(const char* text) const = 0;
    virtual ~IHiScore() = default;
};

} // namespace hiscore
