/*
 * Turns configuration text into the store id and cache maps, and the cache map back into text.
 * Both readers share one walk that parses the text, hands each entry of a section to a callback
 * and then releases the document, so a callback must copy what it wants to keep. The writer reads
 * each name back through the same reader before writing it, which keeps the two directions in
 * agreement. No state is held between calls and no lock is taken, so the caller must keep other
 * threads off the maps meanwhile.
 */
#include "HiScoreConfigText.h"

#include <charconv>
#include <cstring>

#include "hiscore/HiScore.h"
#include "orlet/OlLogger.h"
#include "purchase/ConfigReader.h"

namespace hiscore::detail {
namespace {

using purchase::ConfigDetail;
using purchase::ConfigDocument;
using purchase::ConfigElement;

// Calls `visit` for each entry of the section in the reader's entry order.
void forEachEntry(std::string_view text, const char* what, const char* section,
                  const std::function<void(const ConfigDetail&)>& visit)
{
    if (text.empty()) return;
    // A text of exactly 1048576 bytes is still parsed; one byte more is refused.
    if (text.size() > kMaxTextBytes) {
        orlet::OlLogger::warn("hiscore: %s of %zu bytes is above %zu, read as empty", what, text.size(), kMaxTextBytes);
        return;
    }
    ConfigDocument* document = purchase::createConfigFile(text.data(), text.size());
    if (document == nullptr) {
        orlet::OlLogger::warn("hiscore: %s could not be read", what);
        return;
    }
    if (const ConfigElement* element = document->findElement(section)) {
        for (std::size_t bucket = 0; bucket < ConfigElement::kDetailBuckets; ++bucket) {
            for (const ConfigDetail* detail = element->detailBucket(bucket).head; detail != nullptr;
                 detail = detail->next) {
                visit(*detail);
            }
        }
    }
    purchase::releaseConfigFile(document);
}

// Whether a name's cache line reads back as that name: the reader trims and
// unescapes, and a name it changed would land on another entry's value.
bool carriedByCacheText(const std::string& name)
{
    Cache back;
    // With the name " a" the entry reads back as "a", so the comparison fails. The size test also
    // refuses a name that reads back as no entry or as several.
    readCacheText("hiscoresave {\n\t" + name + ":0\n}\n", back);
    return back.size() == 1 && back.begin()->first == name;
}

} // namespace

void registerStoreIds(std::string_view text, const char* section, const std::function<bool(const char*)>& accept,
                      StoreIds& ids)
{
    forEachEntry(text, "the configuration text", section, [&](const ConfigDetail& detail) {
        log("found <%s>\n", detail.key());
        for (std::size_t bucket = 0; bucket < ConfigDetail::kValueBuckets; ++bucket) {
            for (const auto* item = detail.valueBucket(bucket).head; item != nullptr; item = item->next) {
                if (item->text() != nullptr && accept(item->text())) {
                    log("register <%s>\n", item->text());
                    ids.emplace(detail.key(), item->text());
                    // Leaves the visit for this key only, so its later values are not tried and
                    // the walk goes on with the next entry.
                    return;
                }
            }
        }
    });
}

std::string writeCacheText(const Cache& cache)
{
    std::string text = "hiscoresave {\n";
    for (const auto& [name, entry] : cache) {
        if (!carriedByCacheText(name)) {
            orlet::OlLogger::warn("hiscore: a name of %zu bytes the cache text cannot carry is not written",
                                  name.size());
            continue;
        }
        text += '\t';
        text += name;
        text += ':';
        text += std::to_string(entry.value);
        // An entry with value 1 that failed becomes "name:1E"; without the failure it is "name:1".
        if (entry.failed != 0) text += 'E';
        text += '\n';
    }
    return text += "}\n";
}

void readCacheText(std::string_view text, Cache& cache)
{
    forEachEntry(text, "the cache text", "hiscoresave", [&cache](const ConfigDetail& detail) {
        const char* value = detail.firstText();
        if (value == nullptr) value = "";
        // "12E" gives value 12 and failed 1, while "E" alone gives value 0 and failed 1, because
        // from_chars leaves the 0 untouched when it finds no digits.
        CacheEntry entry{detail.key(), 0, std::strchr(value, 'E') != nullptr ? 1 : 0};
        // Leading digits only; anything unreadable (or out of range) is 0.
        std::from_chars(value, value + std::strlen(value), entry.value);
        cache.emplace(entry.name, entry);
    });
}

} // namespace hiscore::detail
