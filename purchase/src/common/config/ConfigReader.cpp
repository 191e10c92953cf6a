#include "purchase/ConfigReader.h"

#include <cstring>

namespace purchase {

ConfigDocument* createConfigFile(const char* text, std::size_t length)
{
    // The pool gives no block for 0 bytes; an empty text needs no copy.
    char* copy = nullptr;
    if (length > 0) {
        copy = static_cast<char*>(MemoryPool::instance().allocate(static_cast<std::int64_t>(length)));
        if (copy == nullptr) {
            return nullptr;
        }
        std::memcpy(copy, text, length);
    }
    auto* document = new ConfigDocument();
    if (document != nullptr) {
        document->parse(copy, length);
    }
    poolFree(copy);
    return document;
}

void releaseConfigFile(ConfigDocument* document)
{
    delete document;
}

const char* getConfigValue(const ConfigDocument* document, std::string_view section, std::string_view key)
{
    if (document == nullptr) {
        return "";
    }
    const ConfigElement* element = document->findElement(section);
    const ConfigDetail* entry = element != nullptr ? element->findDetail(key) : nullptr;
    const char* text = entry != nullptr ? entry->firstText() : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace purchase
