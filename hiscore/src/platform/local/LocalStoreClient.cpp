/*
 * Keeps a player's achievements and cloud files in one folder and delivers notices about them
 * later, from runCallbacks. requestCurrentStats loads the achieved ids into memory, setAchievement
 * changes only that memory, and storeStats writes the whole set back and queues a notice for each
 * newly achieved id. The cloud file methods work on the same folder, taking a mutex around their
 * file access.
 */
#include "hiscore/platform/local/LocalStoreClient.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "dravel/fw/platform/PrivateFolder.h"

namespace hiscore::platform::local {
namespace {

namespace PrivateFolder = dravel::fw::platform::PrivateFolder;

// The folder lies in the user's data folder, which already keeps others out.
constexpr PrivateFolder::Parent kParent = PrivateFolder::Parent::kPrivate;
// The leading dot makes isCloudFileName refuse this name, so the cloud file methods can neither
// read nor replace the achievements.
constexpr std::string_view kAchievementsFile = ".achievements";
// Larger than any id list of a game; a larger file is not the store's.
constexpr std::size_t kMaxAchievementsBytes = 1 << 20;
constexpr std::size_t kMaxCloudBytes = 104857600;

// The whole text must be a decimal number that fits 64 bits: "42" gives 42, while "42x", "-1" and
// an empty text give 0.
std::uint64_t parseUserId(const std::string& text)
{
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

} // namespace

bool isCloudFileName(std::string_view name)
{
    // The explicit length 3 keeps the null character in the searched set; without it the view
    // would end before that character.
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

// The id is parsed from settings_, as the parameter has already been moved from. This relies on
// settings_ being declared before userId_.
LocalStoreClient::LocalStoreClient(LocalStoreSettings settings)
    : settings_(std::move(settings)), userId_(parseUserId(settings_.playerId))
{
}

std::uint64_t LocalStoreClient::noticeGameId() const
{
    return behaviour_.noticeGameId != 0 ? behaviour_.noticeGameId : gameId();
}

void LocalStoreClient::queue(Notice notice)
{
    if (behaviour_.withholdNotices) return;
    notice.wait = behaviour_.noticeDelayCalls;
    notices_.push_back(std::move(notice));
}

bool LocalStoreClient::requestCurrentStats()
{
    if (!loggedOn()) return false;
    // Ids set since the last successful storeStats are dropped here, because the file becomes the
    // only source.
    achieved_.clear();
    unstored_.clear();
    std::vector<std::uint8_t> bytes;
    // Missing or unreadable: nothing achieved.
    if (PrivateFolder::readFile(settings_.folder, kParent, kAchievementsFile, bytes, kMaxAchievementsBytes) == 0) {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        while (!text.empty()) {
            // A last line without a newline ends at the end of the text, since find then gives
            // npos. Empty lines are skipped.
            const std::size_t end = std::min(text.find('\n'), text.size());
            if (end > 0) achieved_.emplace(text.substr(0, end));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    }
    Notice notice;
    notice.stats = true;
    notice.statsNotice = {noticeGameId(), 1, userId_};
    queue(std::move(notice));
    return true;
}

bool LocalStoreClient::getAchievement(const char* id, bool* achieved) const
{
    // Ids are stored one per line, so an id containing a newline would come back as two.
    if (id == nullptr || *id == '\0' || std::strchr(id, '\n') != nullptr) return false;
    *achieved = achieved_.count(id) != 0;
    return true;
}

bool LocalStoreClient::setAchievement(const char* id)
{
    bool achieved = false;
    if (!getAchievement(id, &achieved)) return false;
    // An id already achieved does not enter unstored_, so setting it again brings no second
    // notice.
    if (!achieved) {
        achieved_.emplace(id);
        unstored_.emplace(id);
    }
    return true;
}

bool LocalStoreClient::storeStats()
{
    // With a count of 2, the first two calls fail and the third writes. A failed call keeps
    // unstored_, so the notices follow with the later success.
    if (behaviour_.storeStatsFailures > 0) {
        --behaviour_.storeStatsFailures;
        return false;
    }
    std::string text;
    for (const std::string& id : achieved_) {
        text += id;
        text += '\n';
    }
    if (PrivateFolder::writeFile(settings_.folder, kParent, kAchievementsFile, text.data(), text.size()) != 0) {
        return false;
    }
    for (const std::string& id : unstored_) {
        Notice notice;
        notice.storedNotice = {noticeGameId(), id, 0, behaviour_.progressMaximum};
        if (behaviour_.progressMaximum != 0) notice.storedNotice.currentProgress = 1;
        queue(std::move(notice));
    }
    unstored_.clear();
    return true;
}

void LocalStoreClient::runCallbacks(const std::function<void(const StatsNotice&)>& onStats,
                                    const std::function<void(const StoredNotice&)>& onStored)
{
    // Only what was due before this call: a callback's own calls queue for
    // the next one.
    std::deque<Notice> due;
    for (auto it = notices_.begin(); it != notices_.end();) {
        // The test uses the count before lowering it: a wait of 0 is due at once, while a wait of
        // 2 is passed over twice and delivered on the third call.
        if (it->wait-- > 0) {
            ++it;
        } else {
            due.push_back(std::move(*it));
            it = notices_.erase(it);
        }
    }
    for (const Notice& notice : due) {
        if (notice.stats) {
            onStats(notice.statsNotice);
        } else {
            onStored(notice.storedNotice);
        }
    }
}

// The new size is added to what the other files take: with a quota of 100 and 60 used by others,
// 40 bytes fit and 41 do not. Null data is accepted only for size 0.
bool LocalStoreClient::fileWrite(const std::string& name, const void* data, int size)
{
    if (!isCloudFileName(name) || size < 0 || (size > 0 && data == nullptr)) return false;
    // Held over both the quota check and the write, so two writes cannot both claim the same room.
    std::lock_guard lock(fileMutex_);
    // The file being replaced gives its room back.
    if (PrivateFolder::folderBytes(settings_.folder, kParent, name) + size > settings_.quota) return false;
    return PrivateFolder::writeFile(settings_.folder, kParent, name, data, std::size_t(size)) == 0;
}

int LocalStoreClient::fileRead(const std::string& name, void* buffer, int size)
{
    if (!isCloudFileName(name) || size <= 0 || buffer == nullptr) return 0;
    std::lock_guard lock(fileMutex_);
    std::vector<std::uint8_t> bytes;
    if (PrivateFolder::readFile(settings_.folder, kParent, name, bytes, kMaxCloudBytes) != 0) return 0;
    // A buffer smaller than the file gets its first bytes, and the result is the number copied.
    const std::size_t count = std::min(bytes.size(), std::size_t(size));
    std::copy_n(bytes.data(), count, static_cast<std::uint8_t*>(buffer));
    return int(count);
}

int LocalStoreClient::fileSize(const std::string& name)
{
    std::lock_guard lock(fileMutex_);
    PrivateFolder::FileInfo info;
    // A file above the store's limit cannot have come from the store.
    if (!isCloudFileName(name) || PrivateFolder::fileInfo(settings_.folder, kParent, name, info) != 0 ||
        info.size > std::int64_t(kMaxCloudBytes)) {
        return -1;
    }
    return int(info.size);
}

std::int64_t LocalStoreClient::fileTimestamp(const std::string& name)
{
    std::lock_guard lock(fileMutex_);
    PrivateFolder::FileInfo info;
    // There is no size limit here, so a file above the limit still has a time while fileSize gives
    // -1.
    if (!isCloudFileName(name) || PrivateFolder::fileInfo(settings_.folder, kParent, name, info) != 0) return 0;
    return info.time;
}

} // namespace hiscore::platform::local
