// The root frame's answers to the server-client library: buffer copies, the
// time zone, the user id, the user data folder and the overlay input lock.
#include "fw/frame/PurchaseApplicationFace.h"

#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include <time.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "CapturingSink.h"
#include "dravel/fw/config/ConfigFile.h"
#include "fw/frame/ServerEnvironment.h"
#include "FakeStoreClient.h"
#include "hiscore/HiScore.h"

namespace dravel::test {
namespace {

using fw::frame::PurchaseApplicationFace;
using fw::frame::ServerEnvironment;

// One object plays both host roles, so the face and the server environment read the same fields.
// The getters hand out references to public members, which lets a test assign a field and see the
// change in the next answer without rebuilding anything.
class FakeFrame final : public PurchaseApplicationFace::Host, public ServerEnvironment::Host {
public:
    const std::string& workDirectory() const override { return workDir; }
    const std::string& patchRootDirectory() const override { return patchRootDir; }
    const std::string& serverEnvironment() const override { return env; }
    const std::string& applicationId() const override { return appId; }
    const std::string& applicationShortName() const override { return appShortName; }
    bool isStoreRelease() const override { return storeRelease; }
    bool isInitialized() const override { return initialized; }
    bool isOfflineApplication() const override { return true; }
    bool isStoreActive() const override { return storeActive; }
    // Returned whether or not the store is active; the face has to turn it into 0 while
    // storeActive is false, which StoreAndProductAnswers checks.
    std::uint32_t storeApplicationId() const override { return 480; }
    void setAnalyticsContentId(std::string_view id) override { analyticsId = id; }
    // Handed out as a mutable reference, so the face counts directly in lockCount and the test
    // reads the result there.
    std::int32_t& inputLockCount() override { return lockCount; }
    void stopVibrationAndClearInput() override { ++inputResets; }

    const std::string& serverEnv() const override { return env; }
    const std::string& serverEnvEx() const override { return envEx; }
    bool debugMode() const override { return false; }
    const std::string* patchEnvironment() const override { return nullptr; }
    const std::string& purchaseServerAddress() const override { return address; }

    std::string workDir = "/home/u/.local/share/mirel/data";
    std::string patchRootDir = "/home/u/.local/share/mirel/data/tolvan/patch/root";
    std::string env = "dev";
    std::string envEx;
    std::string appId = "com.example.mirel";
    std::string appShortName = "mirel";
    std::string address = "203.0.113.5:9000";
    std::string analyticsId;
    bool storeRelease = false;
    bool initialized = true;
    bool storeActive = false;
    std::int32_t lockCount = 0;
    int inputResets = 0;
};

// The members are declared in dependency order: the server environment takes the frame and the
// config, and the face takes the frame and the server environment. Moving one above what it is
// built from would pass on an object that is not constructed yet.
class PurchaseApp : public ::testing::Test {
protected:
    // Calls a text operation with a buffer of `size` bytes inside a larger
    // canary-filled block, so a write past `size` shows.
    template <typename Operation>
    std::string call(Operation operation, int size)
    {
        std::array<char, 256> block;
        block.fill('#');
        (face.*operation)(block.data(), size);
        // A negative size counts as 0 here, so for size -4 the check below covers the whole block
        // and a single changed byte fails the test.
        const std::size_t end = static_cast<std::size_t>(std::max(size, 0));
        for (std::size_t i = end; i < block.size(); ++i) {
            if (block[i] != '#') {
                ADD_FAILURE() << "byte " << i << " written past a buffer of " << size;
                break;
            }
        }
        // Without room for even a terminator nothing may be written, and the block holds no string
        // to return, so a marker text stands in for the result.
        if (size < 1) return block[0] == '#' ? "<untouched>" : "<written>";
        // The last byte of the buffer must be zero even when the text is shorter. For "dev" in 8
        // bytes that is byte 7, which still holds '#' if the operation stops writing after the
        // text's own terminator.
        EXPECT_EQ(block[end - 1], '\0');
        return std::string(block.data());
    }

    FakeFrame frame;
    fw::util::ConfigFile config{"dravel.config"};
    ServerEnvironment serverEnvironment{frame, config};
    PurchaseApplicationFace face{frame, serverEnvironment};
};

using dravel::test::ScopedTimeZone;

TEST_F(PurchaseApp, TimeZone)
{
    // The offset is hours times 100 plus minutes, not a count of minutes: Kathmandu at 5:45 east
    // gives 545 rather than 345. Zones west of UTC are negative, so EST5, a rule with no daylight
    // saving, gives -500 all year.
    const struct {
        const char* zone;
        int expected;
    } cases[] = {
        {"Asia/Kathmandu", 545}, {"Asia/Tokyo", 900}, {"Asia/Kolkata", 530}, {"UTC", 0}, {"EST5", -500},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(face.getTimeZoneOffset(), c.expected) << c.zone;
    }

    // St John's keeps daylight saving in summer, so its January bias is the
    // one that shows the half-hour west of UTC.
    ScopedTimeZone zone("America/St_Johns");
    // tm_year counts from 1900 and tm_mon from 0. The -1 in tm_isdst leaves it to mktime to work
    // out from the zone whether daylight saving applies on that day.
    tm january{};
    january.tm_year = 2026 - 1900;
    january.tm_mon = 0;
    january.tm_mday = 15;
    january.tm_hour = 12;
    january.tm_isdst = -1;
    const time_t when = mktime(&january);
    tm local{};
    ASSERT_NE(localtime_r(&when, &local), nullptr);
    // tm_gmtoff is in seconds east of UTC while the bias is in minutes west, hence the sign change
    // and the division. Here -12600 seconds becomes 210 minutes, which is 3 hours 30 west and so
    // -330.
    const std::int32_t bias = std::int32_t(-local.tm_gmtoff / 60);
    EXPECT_EQ(bias, 210);
    EXPECT_EQ(PurchaseApplicationFace::timeZoneOffsetFromBias(bias), -330);
}

TEST_F(PurchaseApp, TextsAreCutToTheBufferAndTerminated)
{
    using Face = PurchaseApplicationFace;
    // The size includes the terminator. The version text has 15 characters, so 16 bytes hold it
    // whole, 15 bytes lose its last digit, 8 bytes keep 7 characters and 1 byte keeps only the
    // terminator. Sizes of 0 and below leave the buffer alone.
    const struct {
        void (Face::*operation)(char*, int);
        int size;
        const char* expected;
    } cases[] = {
        {&Face::getBaseVersion, 8, "bs_999."},
        {&Face::getBaseVersion, 64, "bs_999.999.9999"},
        {&Face::getBaseVersion, 16, "bs_999.999.9999"},
        {&Face::getBaseVersion, 15, "bs_999.999.999"},
        {&Face::getBaseVersion, 1, ""},
        {&Face::getBaseVersion, 0, "<untouched>"},
        {&Face::getBaseVersion, -4, "<untouched>"},
        {&Face::getPatchWorkDirectory, 64, "/home/u/.local/share/mirel/data/pw_dev/"},
        {&Face::getProductStringPath, 128,
         "/home/u/.local/share/mirel/data/tolvan/patch/root/patch/root/pack/sys/productstring.conf"},
        {&Face::getServerAddress, 32, "203.0.113.5:9000"},
        {&Face::getAuxiliaryId, 16, ""},
        {&Face::getServerEnvironment, 8, "dev"},
        {&Face::getUserDataDirectory, 12, "/home/u/.lo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.operation, c.size), c.expected) << "size " << c.size << ", expected " << c.expected;
    }

    // The library asks for the environment with 8 bytes: 7 characters arrive.
    frame.env = "staging2";
    EXPECT_EQ(call(&Face::getServerEnvironment, 8), "staging");
}

TEST_F(PurchaseApp, PrintLogNeverFormats)
{
    CapturingSink sink;
    // Each of these sequences would make a printf-style call fetch an argument that was not
    // passed, and %n would even write through one. Finding them unchanged in the log shows that
    // the text is treated as data.
    face.printLog("100% done %s %d %n");
    EXPECT_TRUE(sink.contains("100% done %s %d %n"));
}

TEST_F(PurchaseApp, UserIdReadsTheStoreTextWithAnyBase)
{
    EXPECT_EQ(face.getUserId(), 0u) << "no store client";

    // The prefix picks the base: 0x1F is read as hexadecimal, 16 + 15 = 31, and 017 as octal, 8 +
    // 7 = 15. Text without leading digits gives 0, the same answer as having no store client. The
    // first row needs more than 32 bits.
    const struct {
        const char* text;
        std::uint64_t expected;
    } cases[] = {
        {"76561190000000001", 76561190000000001ull}, {"", 0}, {"0x1F", 31}, {"017", 15}, {"player", 0},
    };
    for (const auto& c : cases) {
        // The face is never handed this object; creating it is enough for getUserId to find its
        // text, so it has to stay alive across the call.
        FakeStoreClient store(c.text);
        EXPECT_EQ(face.getUserId(), c.expected) << c.text;
    }
}

TEST_F(PurchaseApp, UserIdBeforeStartUpAssertsAndContinues)
{
    // The failed assertion is only logged. The call carries on and still returns the id of the
    // store client, so both the value and the log line are checked.
    frame.initialized = false;
    FakeStoreClient store("42");
    CapturingSink sink;
    EXPECT_EQ(face.getUserId(), 42u);
    EXPECT_TRUE(sink.contains("initialized_ <dravel assertion failed>"));
}

TEST_F(PurchaseApp, UserDataDirectoryIsWorkedOutOnce)
{
    // This first call fixes the folder. Neither the new work directory nor the store client that
    // appears afterwards changes it, and the buffer copy below returns the same remembered text.
    EXPECT_EQ(face.userDataFolder(), "/home/u/.local/share/mirel/data");
    frame.workDir = "/elsewhere";
    FakeStoreClient store("7");
    EXPECT_EQ(call(&PurchaseApplicationFace::getUserDataDirectory, 64), "/home/u/.local/share/mirel/data");
}

TEST_F(PurchaseApp, StoreReleaseTakesTheMigratedFolder)
{
    // With no migration set, a store release falls back to the work directory and logs that. The
    // fallback does not stick: once a migration is installed, the next call returns its folder.
    // That answer is then kept, so two calls run the migration once.
    frame.storeRelease = true;
    {
        CapturingSink sink;
        EXPECT_EQ(face.userDataFolder(), frame.workDir);
        EXPECT_TRUE(sink.contains("user data migration is not installed"));
    }

    int migrations = 0;
    face.setUserDataMigration([&] {
        ++migrations;
        return std::string("/home/u/.local/share/mirel/data/user/local/0123");
    });
    EXPECT_EQ(face.userDataFolder(), "/home/u/.local/share/mirel/data/user/local/0123");
    EXPECT_EQ(face.userDataFolder(), "/home/u/.local/share/mirel/data/user/local/0123");
    EXPECT_EQ(migrations, 1);
}

TEST_F(PurchaseApp, OverlayLocksInputWhileShown)
{
    // Each showing adds its own lock and resets input again, so two showings need two closings.
    // The third closing below has no lock to release and must leave the count at 0.
    face.onOverlayShown(true);
    face.onOverlayShown(true);
    EXPECT_EQ(frame.lockCount, 2);
    EXPECT_EQ(frame.inputResets, 2);

    face.onOverlayShown(false);
    face.onOverlayShown(false);
    face.onOverlayShown(false);
    EXPECT_EQ(frame.lockCount, 0) << "never below 0";
    EXPECT_EQ(frame.inputResets, 2) << "closing clears nothing";
}

TEST_F(PurchaseApp, StoreAndProductAnswers)
{
    EXPECT_EQ(face.getStoreApplicationId(), 0u);
    frame.storeActive = true;
    EXPECT_EQ(face.getStoreApplicationId(), 480u);

    // The short name is read anew on each call, so changing the field is enough to switch the
    // answer. A digit after the known name is accepted, while an unrelated name is refused.
    EXPECT_TRUE(face.isOwnProduct());
    frame.appShortName = "mirel2";
    EXPECT_TRUE(face.isOwnProduct()) << "a later generation";
    frame.appShortName = "store";
    EXPECT_FALSE(face.isOwnProduct());

    face.setAnalyticsContentId("scene_0042");
    EXPECT_EQ(frame.analyticsId, "scene_0042");
    EXPECT_EQ(face.getFileMode(), 448);
}

} // namespace
} // namespace dravel::test
