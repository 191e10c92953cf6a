// Parses arbitrary bytes as a configuration file, looks up every section and
// key it produced, and checks that releasing the document hands every byte
// back to the library pool.
#include <cstdint>
#include <cstdlib>

#include "purchase/ConfigReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    purchase::MemoryPool& pool = purchase::MemoryPool::instance();
    const purchase::MemoryPool::Stats before = pool.stats();

    purchase::ConfigDocument* document = purchase::createConfigFile(reinterpret_cast<const char*>(data), size);
    if (document == nullptr) {
        return 0;
    }
    for (std::size_t s = 0; s < purchase::ConfigDocument::kSectionBuckets; ++s) {
        for (auto* section = document->sectionBucket(s).head; section != nullptr; section = section->next) {
            if (document->findElement(section->name()) != section) {
                std::abort();
            }
            for (std::size_t d = 0; d < purchase::ConfigElement::kDetailBuckets; ++d) {
                for (auto* entry = section->detailBucket(d).head; entry != nullptr; entry = entry->next) {
                    if (purchase::getConfigValue(document, section->name(), entry->key()) == nullptr) {
                        std::abort();
                    }
                }
            }
        }
    }
    purchase::releaseConfigFile(document);

    const purchase::MemoryPool::Stats after = pool.stats();
    if (after.freePayloadBytes != before.freePayloadBytes || after.freeBlocks != before.freeBlocks) {
        std::abort();
    }
    return 0;
}
