// The local store implementation: start-up, sign-in, unlocks and their
// notices. Cloud files and the language table are in
// HiScoreLocalStoreImpl_cloud.cpp.
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"

#include <atomic>
#include <chrono>
#include <utility>

#include "HiScoreLocalStoreLog.h"

namespace hiscore::platform::local {
namespace {

// One switch for the process, as the store's own log.
std::atomic<int> g_logEnabled{0};

// Counts 10,000,000 ticks a second, so 2 seconds are 20,000,000. The steady clock keeps a change
// of the system time from stretching or cutting a wait.
std::int64_t steadyTicks()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool storeLogEnabled()
{
    return g_logEnabled.load() != 0;
}

HiScoreLocalStoreImpl::HiScoreLocalStoreImpl(LocalStoreSettings settings, IListener* listener, TickClock clock)
    : client_(std::move(settings)), listener_(listener), clock_(clock ? std::move(clock) : TickClock(steadyTicks))
{
}

HiScoreLocalStoreImpl::~HiScoreLocalStoreImpl()
{
    storeLog("destruct HiScoreLocalStoreImpl");
}

void HiScoreLocalStoreImpl::setLogEnabled(int on)
{
    g_logEnabled = on;
}

int HiScoreLocalStoreImpl::getLogEnabled() const
{
    return g_logEnabled.load();
}

int HiScoreLocalStoreImpl::doInitialize(int logEnabled)
{
    // Comes first so that the lines below already obey the caller's choice.
    setLogEnabled(logEnabled);
    storeLog("begin doInitialize %u", client_.settings().applicationId);
    // Fails before interfacesReady_ is set, so this call does not enable the handling of stats
    // notices.
    if (client_.settings().applicationId == 0) {
        storeLog("Error storeid is unknown");
        return kErrorStoreStart;
    }
    interfacesReady_ = true;
    // Nobody logged on has no player id.
    playerId_ = client_.loggedOn() ? std::to_string(client_.userId()) : std::string();
    storeLog("playerId_ = %s", playerId_.c_str());
    quotaTotal_ = client_.quotaTotal();
    storeLog("end doInitialize");
    return 1;
}

int HiScoreLocalStoreImpl::runCallbacks()
{
    // The waits in signIn and setAchievement end early only through the notices delivered here, so
    // this has to be called between their calls.
    client_.runCallbacks([this](const StatsNotice& notice) { onUserStatsReceived(notice); },
                         [this](const StoredNotice& notice) { onUserAchievementStored(notice); });
    return 0;
}

void HiScoreLocalStoreImpl::onUserStatsReceived(const StatsNotice& notice)
{
    storeLog("begin OnUserStatsReceived");
    if (interfacesReady_) {
        storeLog("pCallback->m_nGameID = %d", int(notice.gameId));
        if (notice.gameId == client_.gameId()) {
            storeLog("pCallback->m_eResult = %d", notice.result);
            if (notice.result == 1) {
                storeLog("Received stats and achievements from store\n");
                statsReceived_ = true;
            } else {
                storeLog("RequestStats - failed, %d\n", notice.result);
            }
        }
        // Kept even when the result is bad or the game id is another's, because signIn takes any
        // non-zero game id as the answer. With result 2 and no good notice before it,
        // statsReceived_ stays false and signIn fails at once instead of waiting for the timeout.
        lastStats_ = notice;
    }
    storeLog("end OnUserStatsReceived");
}

void HiScoreLocalStoreImpl::onUserAchievementStored(const StoredNotice& notice)
{
    // Another game's notice leaves lastStored_ untouched, so setAchievement goes on waiting until
    // its own arrives or the budget ends.
    if (notice.gameId != client_.gameId()) return;
    if (notice.maxProgress != 0) {
        storeLog("Achievement '%s' progress callback, (%u,%u)\n", notice.name.c_str(), notice.currentProgress,
                 notice.maxProgress);
    } else {
        storeLog("Achievement '%s' unlocked!", notice.name.c_str());
    }
    lastStored_ = notice;
}

// An elapsed time equal to kBudgetTicks already counts as spent. signIn and setAchievement share
// startTime_, so starting one restarts the other's budget.
bool HiScoreLocalStoreImpl::budgetLeft() const
{
    return clock_() - startTime_ < kBudgetTicks;
}

// Call again while it returns 0. The first call sends the request, later ones look for the notice,
// and 1 or kErrorSignIn ends the sequence with the step back at 0.
int HiScoreLocalStoreImpl::signIn()
{
    if (signInStep_ == 0) {
        storeLog("begin signIn()");
        if (!client_.loggedOn()) {
            storeLog("Store user is not logged in");
            return kErrorSignIn;
        }
        // Zero marks that no answer has come. Without the reset a notice from an earlier sign-in
        // would be taken for this one's.
        lastStats_.gameId = 0;
        if (!client_.requestCurrentStats()) {
            storeLog("Error RequestCurrentStats");
            return kErrorSignIn;
        }
        startTime_ = clock_();
        signInStep_ = 1;
    }
    if (signInStep_ != 1) {
        signInStep_ = 0;
        return 1;
    }
    // Tested before the budget, so an answer that has arrived counts even when the time is already
    // up.
    if (lastStats_.gameId != 0) {
        signInStep_ = 0;
        if (statsReceived_) return 1;
        storeLog("Error GeUsertStats");
        return kErrorSignIn;
    }
    if (budgetLeft()) return 0;
    storeLog("Timeout RequestCurrentStats");
    signInStep_ = 0;
    return kErrorSignIn;
}

// Call again with the same achievement while it returns 0, as the request step 5 does. The id is
// read only in the first step, so another id passed during the wait would be ignored and get the
// first one's result.
int HiScoreLocalStoreImpl::setAchievement(const char* id)
{
    const auto fail = [this](const char* line) {
        if (line != nullptr) storeLog("%s", line);
        achievementStep_ = 0;
        return kErrorAchievement;
    };
    if (achievementStep_ == 0) {
        // Refused until a good stats notice has arrived, since the achieved ids are not known
        // before that.
        if (!statsReceived_) return fail(nullptr);
        bool achieved = false;
        if (!client_.getAchievement(id, &achieved)) return fail("Error GetAchievement");
        // Already held, so it succeeds without a write or a wait for a notice.
        if (achieved) return 1;
        if (!client_.setAchievement(id)) return fail("Error SetAchievement");
        // Set once for the whole sequence: failed storeStats tries and the wait for the notice use
        // up the same budget.
        startTime_ = clock_();
        lastStored_.gameId = 0;
        achievementStep_ = 1;
    }
    if (achievementStep_ == 1) {
        // While this fails the step stays 1, so a later call repeats the write without setting the
        // achievement again. After a success the same call goes on to look for the notice.
        if (!client_.storeStats()) {
            // Tried again next call while the budget lasts.
            return budgetLeft() ? 0 : fail("Error StoreStats");
        }
        achievementStep_ = 2;
    }
    if (achievementStep_ != 2) {
        achievementStep_ = 0;
        return 1;
    }
    if (lastStored_.gameId != 0) {
        // A non-zero maximum means the notice reports progress and not an unlock, so it ends the
        // sequence as an error.
        if (lastStored_.maxProgress != 0) return fail("Progressed achievement unsupported.");
        achievementStep_ = 0;
        return 1;
    }
    return budgetLeft() ? 0 : fail("Timeout StoreStats");
}

// Answers at once with 0 for every id; askStore then caches that 0 as a success and passes it to
// the completion.
int HiScoreLocalStoreImpl::getLeaderboardScore(const char* /*id*/, int* value)
{
    if (value != nullptr) *value = 0;
    return 1;
}

void HiScoreLocalStoreImpl::showAchievements()
{
    // This store has no achievement view of its own.
    storeLog("showAchievements");
}

bool HiScoreLocalStoreImpl::isPlatformId(const char* text) const
{
    // "ACH_ONE" is accepted, "one" and null are not. registerStoreIds uses this to pick the
    // store's id among the values of an entry.
    return text != nullptr && std::string_view(text).find('_') != std::string_view::npos;
}

} // namespace hiscore::platform::local
