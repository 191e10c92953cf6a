// The save database's synchronous value accessors (main thread).
#include "dravel/fw/db/Database.h"

namespace dravel::fw::db {
namespace {

// The spelling is part of the stored key: with another one, saves that already carry the flag
// would no longer be recognised.
constexpr const char* kPatchCheckerKey = "is_removed_patch_version_checker_resriction";

// The prefix keeps system strings apart from plain keys, as both live in context 0.
std::string systemKey(std::string_view name)
{
    std::string key = Database::kSystemStringPrefix;
    key += name;
    return key;
}

} // namespace

void Database::setString(std::int32_t index, std::string_view key, std::string_view value)
{
    std::lock_guard lock(dataMutex_);
    // The lookup inserts a null pointer for a new key, which is how a new value is told from an
    // existing one. A key that already holds another type keeps its value.
    auto& object = contexts_[index == 1 ? 1 : 0][std::string(key)];
    if (!object) {
        object.reset(new DatabaseObjectString);
        object->setName(std::string(key));
    }
    if (DatabaseObjectString* text = object->asString()) text->setText(std::string(value));
}

// Leaves `out` untouched when the key is absent or not a string, so a caller can put its default
// there first.
void Database::getString(std::int32_t index, std::string_view key, std::string& out) const
{
    std::lock_guard lock(dataMutex_);
    const ContextMap& context = contexts_[index == 1 ? 1 : 0];
    const auto found = context.find(std::string(key));
    if (found == context.end()) return;
    if (const DatabaseObjectString* text = found->second->asString()) out = text->text();
}

// Integers have no index parameter and go to context 0.
void Database::setInteger(std::string_view key, std::int64_t value)
{
    std::lock_guard lock(dataMutex_);
    auto& object = contexts_[0][std::string(key)];
    if (!object) {
        object.reset(new DatabaseObjectInteger);
        object->setName(std::string(key));
    }
    if (DatabaseObjectInteger* integer = object->asInteger()) integer->setValue(value);
}

std::int64_t Database::getInteger(std::string_view key, std::int64_t fallback) const
{
    std::lock_guard lock(dataMutex_);
    const auto found = contexts_[0].find(std::string(key));
    if (found == contexts_[0].end()) return fallback;
    const DatabaseObjectInteger* integer = found->second->asInteger();
    // A value of another type is treated like a missing key.
    return integer != nullptr ? integer->value() : fallback;
}

void Database::setSystemString(std::string_view name, std::string_view value)
{
    setString(0, systemKey(name), value);
}

void Database::getSystemString(std::string_view name, std::string& out) const
{
    getString(0, systemKey(name), out);
}

// Returns true on the first call for a set of save data and false once the flag is stored. The
// flag is set before the save is requested, so that the save can include it.
bool Database::checkRemovedPatchVersionCheckerRestriction()
{
    if (getInteger(kPatchCheckerKey, 0) != 0) return false;
    setInteger(kPatchCheckerKey, 1);
    saveSystemSaveDataRequest();
    return true;
}

// The lock covers only the building of the list. The pointers lead into thumbnails_ and hold until
// the list is freed or rebuilt.
std::vector<std::pair<std::int32_t, const ThumbnailInfo*>> Database::getSaveDataThumbnailPairList() const
{
    std::lock_guard lock(dataMutex_);
    std::vector<std::pair<std::int32_t, const ThumbnailInfo*>> list;
    list.reserve(std::size_t(thumbnailCount_));
    for (std::int32_t i = 0; i < thumbnailCount_; ++i) list.emplace_back(thumbnailSlots_[i], &thumbnails_[i]);
    return list;
}

std::int32_t Database::getCurrentContextNum(std::int32_t index) const
{
    return currentContextNum_[index == 1 ? 1 : 0];
}

} // namespace dravel::fw::db
