/*
 * Turns configuration text from memory or a file into a document and looks up values in it. The
 * parser changes its input, so both loaders hand it a pool buffer and free that afterwards, as the
 * document keeps copies of its own. The caller owns the result and passes it to
 * releaseConfigFile().
 */
#include "purchase/ConfigReader.h"

#include <cstring>

#include "purchase/FileLayer.h"

namespace purchase {

ConfigDocument* createConfigFile(const char* text, std::size_t length)
{
    // The pool gives no block for 0 bytes; an empty text needs no copy.
    char* copy = nullptr;
    if (length > 0) {
        copy = static_cast<char*>(MemoryPool::instance().allocate(static_cast<std::int64_t>(length)));
        if (copy == nullptr) {
            // Null means an allocation failed; an empty text still gives a document, just without
            // sections.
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

ConfigDocument* readConfigFile(const char* path, ConfigFileStatus* status)
{
    ConfigFileStatus ignored;
    // Passing null for status is allowed; the outcome then goes to a local variable.
    ConfigFileStatus& result = status != nullptr ? *status : ignored;
    if (isDirectory(path)) {
        result = ConfigFileStatus::NotRegularFile;
        return nullptr;
    }
    // One byte more than the file, so an empty file still gets a block: the
    // pool has none of 0 bytes.
    std::size_t size = 0;
    auto* text = static_cast<char*>(readWholeFile(path, &size, true, 1));
    if (text == nullptr) {
        result = ConfigFileStatus::CannotRead;
        return nullptr;
    }
    auto* document = new ConfigDocument();
    if (document != nullptr) {
        document->parse(text, size);
    }
    poolFree(text);
    result = document != nullptr ? ConfigFileStatus::Loaded : ConfigFileStatus::CannotRead;
    return document;
}

void releaseConfigFile(ConfigDocument* document)
{
    delete document;
}

// A null document, an unknown section, an unknown key and an empty value all give "", so callers
// can't tell them apart. Other text belongs to the document and must not be used after its
// release.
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

} // namespace purchase
