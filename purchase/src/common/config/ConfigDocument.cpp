/*
 * Stores the sections of a configuration as a hash table of owned nodes. A name's hash picks the
 * bucket and a comparison of names finds the section in it, so adding and finding must hash the
 * same bytes.
 */
#include "purchase/ConfigDocument.h"

namespace purchase {

namespace {

// Sections are spread over 64 buckets by the low bits of their name's hash.
constexpr std::uint32_t kSectionBucketMask = ConfigDocument::kSectionBuckets - 1;

} // namespace

void ConfigDocument::clear()
{
    for (auto& bucket : sections_) {
        bucket.deleteAll();
    }
}

ConfigElement* ConfigDocument::findElement(std::string_view name) const
{
    // Section names are cut to this length when created, so a longer name must be cut alike to
    // reach the same bucket and compare equal.
    const std::string_view kept = name.substr(0, ConfigElement::kNameCapacity - 1);
    return sections_[configTextHash(kept) & kSectionBucketMask].find(
        [kept](const ConfigElement& section) { return kept == section.name(); });
}

// Takes ownership of a non-null element. A section of the same name is deleted first, which leaves
// pointers to it or its entries dangling.
void ConfigDocument::addElement(ConfigElement* element)
{
    NodeBucket<ConfigElement>& bucket = sections_[element->hash() & kSectionBucketMask];
    if (ConfigElement* earlier =
            bucket.find([element](const ConfigElement& section) { return section.equals(*element); })) {
        bucket.unlink(earlier);
        delete earlier;
    }
    bucket.append(element);
}

} // namespace purchase
