#pragma once
// A parsed key:value configuration file: named sections, each holding keys
// with one or more value items. Built by one thread, afterwards only read.
#include <cstddef>
#include <string_view>

#include "purchase/ConfigNodes.h"

namespace purchase {

class ConfigDocument {
public:
    static constexpr std::size_t kSectionBuckets = 64;
    // Section names of this many characters or more stop a parse.
    static constexpr std::size_t kSectionNameLimit = 128;

    ConfigDocument() = default;
    ConfigDocument(const ConfigDocument&) = delete;
    ConfigDocument& operator=(const ConfigDocument&) = delete;
    ~ConfigDocument() { clear(); }

    // Documents live in the library pool; null when it is full.
    static void* operator new(std::size_t size) noexcept { return MemoryPool::instance().allocate(size); }
    static void operator delete(void* block) noexcept { poolFree(block); }

    // Replaces the contents with the sections of `text` (`length` bytes, no
    // terminator needed). The text is changed in place. Returns this.
    ConfigDocument* parse(char* text, std::size_t length);

    // Deletes every section.
    void clear();
    ConfigElement* findElement(std::string_view name) const;
    // Takes ownership; a section of the same name is unlinked and deleted first.
    void addElement(ConfigElement* element);

    const NodeBucket<ConfigElement>& sectionBucket(std::size_t index) const { return sections_[index]; }

private:
    friend class ConfigParser;

    NodeBucket<ConfigElement> sections_[kSectionBuckets];
    // The section that entry lines go to, while parsing.
    char currentSectionName_[kSectionNameLimit + 1] = {};
};

} // namespace purchase
