#pragma once
// A parsed configuration document that several owners share: the host's
// version checker reads the patch environment text through it. The document
// lives as long as the last owner and is released through the library.
#include <memory>
#include <string>

#include "purchase/ConfigDocument.h"

namespace dravel::fw::frame {

class ConfigObj {
public:
    // Parses a copy of every byte of `text` (zero bytes included); the
    // document is null when the text does not parse.
    static std::shared_ptr<ConfigObj> create(const std::string& text);

    ~ConfigObj();
    ConfigObj(const ConfigObj&) = delete;
    ConfigObj& operator=(const ConfigObj&) = delete;

    const purchase::ConfigDocument* document() const { return document_; }

private:
    explicit ConfigObj(purchase::ConfigDocument* document) : document_(document) {}

    purchase::ConfigDocument* document_;
};

} // namespace dravel::fw::frame
