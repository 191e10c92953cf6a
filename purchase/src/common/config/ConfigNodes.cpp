/*
 * Builds the tree below a configuration document: a section holds entries by key, and an entry
 * holds its text items. Each level spreads its children over buckets by hash and deletes them in
 * its destructor, so deleting a section frees everything under it. Texts of entries and items are
 * pool copies owned by their node, while a section keeps its name inside itself.
 */
#include <cstring>

#include "ConfigText_local.h"
#include "purchase/ConfigNodes.h"

namespace purchase {

namespace {

// Buckets are picked by the low bits of a node's hash.
constexpr std::uint32_t kEightBucketMask = 0x7;

} // namespace

// --- ConfigDetailString ---------------------------------------------------

ConfigDetailString* ConfigDetailString::create(std::string_view text)
{
    // The text is copied first, so a failure at either step leaves nothing allocated.
    char* copy = detail::copyToPool(text);
    if (copy == nullptr) {
        return nullptr;
    }
    auto* item = new ConfigDetailString();
    if (item == nullptr) {
        poolFree(copy);
        return nullptr;
    }
    item->text_ = copy;
    if (detail::isNetworkText(text)) {
        // Network items get no hash of their own and therefore share one bucket. Two that match
        // may be spelled differently, so hashing the text would part them.
        item->flags_ = kNetworkFlag;
    } else {
        item->hash_ = configTextHash(text);
    }
    return item;
}

ConfigDetailString::~ConfigDetailString()
{
    poolFree(text_);
}

bool ConfigDetailString::equals(const ConfigDetailString& other) const
{
    if (isNetwork() && other.isNetwork()) {
        return detail::networkTextsMatch(text_, other.text_);
    }
    // A network item and a plain one are compared as plain text.
    return std::strcmp(text_, other.text_) == 0;
}

// --- ConfigDetail -----------------------------------------------------------

ConfigDetail* ConfigDetail::create(std::string_view key)
{
    char* copy = detail::copyToPool(key);
    if (copy == nullptr) {
        return nullptr;
    }
    auto* entry = new ConfigDetail();
    if (entry == nullptr) {
        poolFree(copy);
        return nullptr;
    }
    entry->key_ = copy;
    entry->hash_ = configTextHash(key);
    return entry;
}

ConfigDetail::~ConfigDetail()
{
    for (auto& bucket : values_) {
        bucket.deleteAll();
    }
    poolFree(key_);
}

bool ConfigDetail::equals(const ConfigDetail& other) const
{
    return std::strcmp(key_, other.key_) == 0;
}

// Repeated items are kept, and only items of the same bucket stay in the order they were added.
bool ConfigDetail::addItem(std::string_view text)
{
    ConfigDetailString* item = ConfigDetailString::create(text);
    if (item == nullptr) {
        return false;
    }
    values_[item->hash() & kEightBucketMask].append(item);
    return true;
}

ConfigDetail* ConfigDetail::clone() const
{
    ConfigDetail* copy = create(key_);
    if (copy == nullptr) {
        return nullptr;
    }
    // Copying bucket by bucket keeps each bucket's order.
    for (const auto& bucket : values_) {
        for (const ConfigDetailString* item = bucket.head; item != nullptr; item = item->next) {
            if (!copy->addItem(item->text())) {
                // A copy is complete or not made at all; deleting it also frees the items copied
                // so far.
                delete copy;
                return nullptr;
            }
        }
    }
    return copy;
}

// Goes by bucket and not by the order of adding: if the first item added lies in bucket 5 and the
// second in bucket 2, the second is returned. Null means there are no items.
const char* ConfigDetail::firstText() const
{
    for (const auto& bucket : values_) {
        if (bucket.head != nullptr) {
            return bucket.head->text();
        }
    }
    return nullptr;
}

// --- ConfigElement ----------------------------------------------------------

ConfigElement::ConfigElement(std::string_view name)
{
    const std::string_view kept = name.substr(0, kNameCapacity - 1);
    std::memcpy(name_, kept.data(), kept.size());
    name_[kept.size()] = '\0';
    // The hash covers the shortened name, the same bytes ConfigDocument::findElement() hashes.
    hash_ = configTextHash(name_);
}

ConfigElement::~ConfigElement()
{
    for (auto& bucket : details_) {
        bucket.deleteAll();
    }
}

bool ConfigElement::equals(const ConfigElement& other) const
{
    return std::strcmp(name_, other.name_) == 0;
}

ConfigDetail* ConfigElement::findDetail(std::string_view key) const
{
    return details_[configTextHash(key) & kEightBucketMask].find(
        [key](const ConfigDetail& entry) { return key == entry.key(); });
}

// Takes ownership of a non-null entry and deletes an earlier one with the same key, so the last
// wins: 'a: 1' followed by 'a: 2' leaves 2. Pointers to the replaced entry become invalid.
void ConfigElement::addDetail(ConfigDetail* detail)
{
    NodeBucket<ConfigDetail>& bucket = details_[detail->hash() & kEightBucketMask];
    if (ConfigDetail* earlier = bucket.find([detail](const ConfigDetail& entry) { return entry.equals(*detail); })) {
        bucket.unlink(earlier);
        delete earlier;
    }
    bucket.append(detail);
}

// Copies the entries under a new name. An entry that can't be cloned is left out, so the copy may
// hold fewer entries than the source.
ConfigElement* ConfigElement::cloneAs(std::string_view name) const
{
    auto* copy = new ConfigElement(name);
    if (copy == nullptr) {
        return nullptr;
    }
    for (std::size_t index = 0; index < kDetailBuckets; ++index) {
        for (const ConfigDetail* entry = details_[index].head; entry != nullptr; entry = entry->next) {
            if (ConfigDetail* entryCopy = entry->clone()) {
                // A clone has the same key and so the same hash, which makes the source's bucket
                // index right for it too.
                copy->details_[index].append(entryCopy);
            }
        }
    }
    return copy;
}

} // namespace purchase
