#pragma once
// The reader of the system's key:value configuration files. All its memory
// comes from the library pool, each allocation under the library mutex.
#include <cstddef>
#include <string_view>

#include "purchase/ConfigDocument.h"

namespace purchase {

// Parses a copy of `length` bytes of `text` into a new document; null when
// the pool cannot hold the copy or the document. The document keeps no
// pointer into `text`.
ConfigDocument* createConfigFile(const char* text, std::size_t length);

// How reading a configuration file from a path ended.
enum class ConfigFileStatus {
    Loaded,
    // A directory: refused before its size is asked for, which on some file
    // systems is the largest 64-bit value.
    NotRegularFile,
    // Missing, unreadable, or more than the pool can hold.
    CannotRead,
};

// Reads the file at `path` through the library's file layer into the pool and
// parses it in place into a new document; an empty file gives an empty
// document. Null unless `status` (when given) is Loaded.
ConfigDocument* readConfigFile(const char* path, ConfigFileStatus* status = nullptr);

// Deletes every section, entry and item, then the document; null does nothing.
void releaseConfigFile(ConfigDocument* document);

// The text of the value of `key` in `section`: the first item with a text in
// bucket order. The empty text when the document is null or the section, the
// key or a text is missing; never null. Valid until the document is released.
const char* getConfigValue(const ConfigDocument* document, std::string_view section, std::string_view key);

} // namespace purchase
