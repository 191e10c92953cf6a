#pragma once
// The mounted packs of the file API and the rule that picks the pack that
// answers for a path. A pack is reached through its own mount name (a path
// prefix that belongs to it) or, without one, below any shared path (a root
// such as the engine's data path). Lookups hand each candidate pack the path
// inside it and a query; the first non-negative answer wins.
//
// Thread safety: any thread may look up or use descriptors while the main
// thread adds or removes packs. Lookups work on their own references to the
// packs, so a removal never frees a pack that a lookup is still asking.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "dravel/fw/util/PackFile.h"

namespace dravel::fw::util {

// Asked of one candidate pack with the path inside it (no leading '/');
// a non-negative answer ends the search and is its result.
using PackQuery = std::function<std::int32_t(PackFile& pack, std::string_view innerPath)>;

inline constexpr int kPackSlotCount = 32;

// Puts `directory` (repeated '/' collapsed, made absolute) at the front of
// the shared paths; the newest is tried first.
void addFileUtilPackSharedPath(std::string_view directory);

// The standard queries of the file API.
namespace PackQueries {

// The pack's descriptor for the entry, or negative; a pack that stayed
// closed answers why (PackFile::openError).
std::int32_t open(PackFile& pack, std::string_view innerPath);
// 0 when the pack is open and holds the entry, else -1.
std::int32_t exists(PackFile& pack, std::string_view innerPath);
// The entry's content size, or PackFile::kErrorNotFound.
std::int32_t size(PackFile& pack, std::string_view innerPath);
// 0 after storing the pack file's time in `time` when the pack holds the
// entry, else -1.
PackQuery modifiedTime(std::int64_t& time);
// Adds the names the pack lists under the path to `names`; always -1, so
// every candidate pack is walked.
PackQuery listDirectory(std::set<std::string>& names);

} // namespace PackQueries

namespace FileUtil {

// The result of descriptor operations that no pack accepts.
inline constexpr std::int32_t kErrorUnknownPackDescriptor = -11035;

// Opens the pack (see PackFile) and registers it in the first free slot,
// with `mountName` or none (null or empty). A pack that fails to open is
// registered all the same and answers nothing. With all slots taken the
// assertion "false" is raised and the pack dropped.
void addPackFile(std::string_view path, const char* mountName, bool readWhole);
// Logs "<FileUtil::addPackFileEntry(path)>" and adds the pack read from disk.
void addPackFileEntry(std::string_view path, const char* mountName);
// Releases the first pack opened from exactly `path`; later packs move down
// one slot. Nothing when none matches.
void removePackFileEntry(std::string_view path);

// Asks the candidate packs for `path`: first every pack whose mount name is
// a root of the path (only with a query), then, below the first shared path
// that is a root of the path, every pack without a mount name, each in slot
// order. A root covers the path when a '/' or the end follows it. The first
// non-negative answer; 0 when a shared path covers the path and `query` is
// empty; otherwise PackFile::kErrorNotFound. `innerPath` receives the path
// inside the pack of the last pack asked (or of the covering shared path).
std::int32_t findInPacks(std::string_view path, const PackQuery& query, std::string* innerPath = nullptr);

// Descriptor operations on pack entries: every registered pack is asked,
// the last slot first, and the first non-negative answer is the result (for
// a read, also the failure of the pack that holds the descriptor);
// kErrorUnknownPackDescriptor when none gives one.
std::int32_t readPackDescriptor(std::int32_t descriptor, void* buffer, std::size_t length);
std::int64_t seekPackDescriptor(std::int32_t descriptor, std::int64_t offset, int origin);
void closePackDescriptor(std::int32_t descriptor);

} // namespace FileUtil
} // namespace dravel::fw::util
