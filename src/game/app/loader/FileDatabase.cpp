/*
 * Fills the pack slots from their text indexes and answers name lookups from the resulting maps.
 * build picks a layout, runs loadFileInfo on one thread per named slot, joins them all and then
 * lets removeOverlaps compare the slots. Nothing here locks, so lookups must not run alongside
 * build or clear. The pointers that lookup and resolve return point into the maps and last until
 * their entry is erased.
 */
#include "game/app/loader/FileDatabase.h"

#include <string_view>
#include <thread>
#include <vector>

#include "dravel/fw/util/FileUtil.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace FileUtil = dravel::fw::util::FileUtil;

const std::array<std::string_view, kPackSlotCount>& packLayout(bool routeLayout)
{
    static constexpr std::array<std::string_view, kPackSlotCount> kRouteLayout = {
        "patch", "ex_pack", "kestle", "movie", "yunn", "pelora", "save_thumb"};
    // Slots 5 and 6 have no pack in this layout; build starts no reader for an empty name.
    static constexpr std::array<std::string_view, kPackSlotCount> kTypeLayout = {"ex_pack", "img", "fg", "voice",
                                                                                 "etc",     "",    ""};
    return routeLayout ? kRouteLayout : kTypeLayout;
}

void FileDatabase::build(const std::string& packFolder)
{
    const bool routeLayout = FileUtil::exists(packFolder + kRouteLayoutMarker);
    const auto& layout = packLayout(routeLayout);

    // Each reader writes only its own slot.
    std::vector<std::thread> readers;
    readers.reserve(kPackSlotCount);
    for (int slot = 0; slot < kPackSlotCount; ++slot) {
        if (!layout[static_cast<std::size_t>(slot)].empty()) {
            // std::thread copies its arguments, so the folder goes in as a reference wrapper. It
            // stays valid because every reader is joined before build returns.
            readers.emplace_back(&FileDatabase::loadFileInfo, this, slot, layout[static_cast<std::size_t>(slot)],
                                 std::cref(packFolder));
        }
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    // Must follow the joins: it reads one slot's map while erasing from another's.
    removeOverlaps();
}

void FileDatabase::loadFileInfo(int slot, std::string_view packName, const std::string& folder)
{
    PackRecord& record = packs_[static_cast<std::size_t>(slot)];
    record.datPath = folder + std::string(packName) + ".dat";
    const std::string infoPath = folder + "fileinfo_" + std::string(packName) + ".txt";
    MIREL_LOG_INFO("*** init file db <%s>", infoPath.c_str());

    const auto text = FileUtil::readFile(infoPath, 0);
    if (!text) {
        record.entries.clear();
        record.datPath.clear();
        return;
    }
    MIREL_LOG_INFO("*** check exist file <%s>", record.datPath.c_str());
    if (!FileUtil::exists(record.datPath)) {
        record.entries.clear();
        record.datPath.clear();
        return;
    }
    MIREL_LOG_INFO("*** read done");
    // Entries of an earlier build have to go first, since parseFileInfo keeps the existing entry
    // when a name is already present.
    record.entries.clear();
    parseFileInfo(std::string_view(reinterpret_cast<const char*>(text->data), static_cast<std::size_t>(text->size)),
                  static_cast<std::int16_t>(slot), record.entries);
}

// An entry whose identical copy sits in a later slot is served from there,
// so a patch pack only shadows what it really changed.
void FileDatabase::removeOverlaps()
{
    // Compares slots 0 to 5, so slot 6 neither loses entries nor causes a removal elsewhere.
    for (int i = 0; i < kOverlapSlotCount; ++i) {
        FileEntryMap& earlier = packs_[static_cast<std::size_t>(i)].entries;
        for (int j = i + 1; j < kOverlapSlotCount && !earlier.empty(); ++j) {
            const FileEntryMap& later = packs_[static_cast<std::size_t>(j)].entries;
            if (later.empty()) {
                continue;
            }
            for (auto it = earlier.begin(); it != earlier.end();) {
                const FileEntry& entry = it->second;
                // A hash of 0 is also what a line without a hash cell gets, so it proves no
                // equality and the entry stays. With the same nonzero hash in slots 0 and 2, a
                // name is dropped from slot 0; with different hashes both remain.
                if (entry.contentHash != 0) {
                    const auto found = later.find(nameKey(entry.name));
                    if (found != later.end() && found->second.contentHash == entry.contentHash) {
                        MIREL_LOG_INFO("overlap <%s> ext <%s>", entry.name.c_str(), entry.ext.c_str());
                        // erase returns the following entry, so the loop must skip its own
                        // increment here.
                        it = earlier.erase(it);
                        continue;
                    }
                }
                ++it;
            }
        }
    }
}

void FileDatabase::clear()
{
    for (PackRecord& record : packs_) {
        record.entries.clear();
    }
}

const FileEntry* FileDatabase::lookup(int slot, std::string_view base) const
{
    if (slot < 0 || slot >= kPackSlotCount) {
        return nullptr;
    }
    const FileEntryMap& entries = packs_[static_cast<std::size_t>(slot)].entries;
    const auto found = entries.find(nameKey(base));
    return found != entries.end() ? &found->second : nullptr;
}

const FileEntry* FileDatabase::resolve(std::string_view base, std::string_view ext) const
{
    const std::uint64_t key = nameKey(base);
    for (const PackRecord& record : packs_) {
        const auto found = record.entries.find(key);
        // A wrong extension does not end the search: if slot 0 has the base as "png" and slot 3 as
        // "ogg", a request for "ogg" passes slot 0 and returns the entry of slot 3.
        if (found != record.entries.end() && found->second.ext == ext) {
            return &found->second;
        }
    }
    return nullptr;
}

} // namespace mirel::app::loader
