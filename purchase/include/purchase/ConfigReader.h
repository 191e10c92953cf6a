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

// Deletes every section, entry and item, then the document; null does nothing.
void releaseConfigFile(ConfigDocument* document);

// The text of the value of `key` in `section`: the first item with a text in
// bucket order. The empty text when the document is null or the section, the
// key or a text is missing; never null. Valid until the document is released.
const char* getConfigValue(const ConfigDocument* document, std::string_view section, std::string_view key);

}  // namespace purchase
