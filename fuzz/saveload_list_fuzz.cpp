// Reads the input as save records (three 128-byte fields, a big-endian
// 8-byte time and a context byte each, any bytes at all) into the save
// manager's slot list, then asks the list's queries and loads every slot's
// picture on a recording picture source: nothing crashes, every picture
// name the source is asked for stays inside the picture folder, and the
// list's values keep their ranges. The samples are written by
// tools/savedb_fixtures/make_saveload_list_fixtures.py.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dravel/fw/db/DatabaseObject.h"
#include "game/app/saveload/SaveloadManager.h"

namespace {

using dravel::fw::db::ThumbnailInfo;
using mirel::app::saveload::LoadedPicture;
using mirel::app::saveload::SaveloadManager;

constexpr std::size_t kFieldBytes = ThumbnailInfo::kTextSize;
constexpr std::size_t kRecordBytes = 3 * kFieldBytes + 8 + 1;
// The contexts a record may land on: the numbered slots, the two extra
// slots and a few the list skips.
constexpr std::int32_t kContexts[] = {0, 1, 2, 50, 99, 100, 101, 102, 150, 299};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// No folder steps, separators or control bytes (NUL cannot be inside a
// std::string taken from a bounded field).
bool isSafeName(const std::string& name)
{
    static const std::string unsafe = [] {
        std::string bytes = "/\\\x7f";
        for (char c = 1; c < 0x20; ++c) {
            bytes += c;
        }
        return bytes;
    }();
    return name.find("..") == std::string::npos && name.find_first_of(unsafe) == std::string::npos;
}

// Every odd load fails, every even one gives a small picture.
class RecordingPictures final : public mirel::app::saveload::SavePictureSource {
public:
    bool exists(const std::string& name) const override { return name.size() % 2 == 0; }
    std::int32_t requestLoad(const std::string& name, const char* hint, std::int32_t flags) override
    {
        check(isSafeName(name) && std::strcmp(hint, "savethumb") == 0 && flags == 1);
        const std::int32_t handle = nextHandle_++;
        loads_[handle] = handle % 2 == 0 ? LoadedPicture{pixels_, sizeof pixels_} : LoadedPicture{};
        return handle;
    }
    std::optional<LoadedPicture> findLoaded(std::int32_t handle) const override
    {
        const auto found = loads_.find(handle);
        return found != loads_.end() ? std::optional(found->second) : std::nullopt;
    }
    void release(std::int32_t handle) override { check(loads_.erase(handle) == 1); }

private:
    std::int32_t nextHandle_ = 100;
    std::map<std::int32_t, LoadedPicture> loads_;
    std::uint8_t pixels_[16] = {};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::pair<std::int32_t, ThumbnailInfo>> records;
    for (std::size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
        const std::uint8_t* bytes = data + at;
        ThumbnailInfo record;
        std::memcpy(record.text1, bytes, kFieldBytes);
        std::memcpy(record.text2, bytes + kFieldBytes, kFieldBytes);
        std::memcpy(record.text3, bytes + 2 * kFieldBytes, kFieldBytes);
        std::uint64_t time = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            time = time << 8 | bytes[3 * kFieldBytes + i];
        }
        record.time = static_cast<std::int64_t>(time);
        const std::int32_t context = kContexts[bytes[3 * kFieldBytes + 8] % std::size(kContexts)];
        records.emplace_back(context, record);
    }
    std::vector<std::pair<std::int32_t, const ThumbnailInfo*>> pairs;
    for (const auto& [context, record] : records) {
        pairs.emplace_back(context, &record);
    }

    SaveloadManager& manager = SaveloadManager::create(std::make_unique<RecordingPictures>());
    manager.buildGameDataList(pairs);
    for (const auto& [slot, info] : manager.gameDataList()) {
        check(slot >= 0 && slot < SaveloadManager::kSlotCount);
        check(info.route >= 0 && info.route <= 5);
        check(info.title.size() <= kFieldBytes && info.textLabel.size() <= kFieldBytes);
        check(isSafeName(manager.thumbnailFileName(slot, 2)));
    }
    const auto [latestSlot, latestType] = manager.getLatestSaveData();
    check((latestSlot == -1 && latestType <= 1) || (latestType == 2 && manager.gameDataList().count(latestSlot) == 1));
    const std::int32_t empty = manager.getEmptyContextNum();
    check(empty == -1 || manager.gameDataList().count(empty) == 0);
    for (std::int32_t type = -1; type <= 2; ++type) {
        check(manager.getExSlotInfo(type) != nullptr);
        manager.hasExSlotData(type);
    }
    const std::pair<std::int32_t, std::int32_t> addresses[] = {{0, 2},  {1, 2},  {2, 2},   {50, 2}, {99, 2},
                                                               {-1, 0}, {-1, 1}, {100, 2}, {-5, 2}};
    for (const auto& [slot, type] : addresses) {
        manager.requestThumbnail(slot, type);
    }
    manager.update();
    for (const auto& [slot, type] : addresses) {
        manager.getThumbnailAccess(slot, type);
        manager.requestThumbnail(slot, type);
        manager.releaseThumbnail(slot, type);
    }
    SaveloadManager::destroy();
    return 0;
}
