#pragma once
// The root frame's answers to the server-client library: the frame holds one
// face and hands it to the library at start-up. What the face needs of the
// frame comes through its Host, read at every call; the server address comes
// from the frame's ServerEnvironment.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "purchase/IPurchaseApplication.h"

namespace dravel::fw::frame {

class ServerEnvironment;

class PurchaseApplicationFace final : public purchase::IPurchaseApplication {
public:
    static constexpr std::string_view kBaseVersion = "bs_999.999.9999";
    // The application's name: the project name the library is told and the
    // configuration section of the game's keys, which the standby names
    // after it. The application id ("com.tolvan.mirelvantor") does not end
    // in it, so it is not derived from the id.
    static constexpr std::string_view kApplicationName = "zym2";
    static constexpr std::string_view kProductStringSuffix = "/patch/root/pack/sys/productstring.conf";
    // rwx for the owner only.
    static constexpr int kFileMode = 0700;

    // What the face reads and changes of the root frame.
    class Host {
    public:
        // `workDir_`: the normalised data directory.
        virtual const std::string& workDirectory() const = 0;
        // `patchRootDir_`.
        virtual const std::string& patchRootDirectory() const = 0;
        // `serverenv_`, as the frame holds it (no overrides applied).
        virtual const std::string& serverEnvironment() const = 0;
        // `appId_` and its last dot-separated part `appShortName_`.
        virtual const std::string& applicationId() const = 0;
        virtual const std::string& applicationShortName() const = 0;
        // The build marker named the store release.
        virtual bool isStoreRelease() const = 0;
        // `initialized_`: start-up finished.
        virtual bool isInitialized() const = 0;
        // The process-wide offline switch.
        virtual bool isOfflineApplication() const = 0;
        // `storeActive_`: the store client started in the frame's constructor.
        virtual bool isStoreActive() const = 0;
        // The store client's numeric application id; the local store client
        // has none, and the frame answers 0.
        virtual std::uint32_t storeApplicationId() const = 0;
        // Hands the id to the frame's `adManager_` when it exists.
        virtual void setAnalyticsContentId(std::string_view id) = 0;
        // `inputLockCount_`: input counts as blocked while it is above 0.
        virtual std::int32_t& inputLockCount() = 0;
        // Stops pad vibration and clears the input state, so no key stays held.
        virtual void stopVibrationAndClearInput() = 0;

    protected:
        virtual ~Host() = default;
    };

    // Moves a store release's older files into the per-user folder and
    // returns that folder.
    using UserDataMigration = std::function<std::string()>;

    PurchaseApplicationFace(Host& host, ServerEnvironment& serverEnvironment);

    // Seam for the cloud-transfer work, which installs the user data
    // migration. Until it is installed a store release logs an assertion and
    // answers the data directory without remembering it.
    void setUserDataMigration(UserDataMigration migration) { userDataMigration_ = std::move(migration); }

    // The per-user data folder, worked out on the first call and then kept.
    const std::string& userDataFolder();

    // The local offset from UTC as a signed decimal hhmm for a time-zone
    // bias in minutes (UTC = local time + bias): -(bias + 40 * (bias / 60)),
    // the division truncating toward zero.
    static int timeZoneOffsetFromBias(std::int32_t bias);

    void getBaseVersion(char* buffer, int size) override;
    void getPatchWorkDirectory(char* buffer, int size) override;
    const char* getProjectName() override;
    const char* getApplicationId() override;
    void getUserDataDirectory(char* buffer, int size) override;
    void getProductStringPath(char* buffer, int size) override;
    void getServerAddress(char* buffer, int size) override;
    void printLog(const char* text) override;
    int getFileMode() override;
    int getUserValue() override;
    bool isOfflineApplication() override;
    bool isPlatformAccountMode() override;
    bool isOwnProduct() override;
    void getAuxiliaryId(char* buffer, int size) override;
    void getServerEnvironment(char* buffer, int size) override;
    int getTimeZoneOffset() override;
    std::uint64_t getUserId() override;
    std::uint32_t getStoreApplicationId() override;
    bool isTextAccepted(const char* text) override;
    void setAnalyticsContentId(const char* id) override;
    void onOverlayShown(bool shown) override;

private:
    Host& host_;
    ServerEnvironment& serverEnvironment_;
    UserDataMigration userDataMigration_;
    // Empty until first asked; never refreshed afterwards.
    std::string userDataDir_;
};

} // namespace dravel::fw::frame
