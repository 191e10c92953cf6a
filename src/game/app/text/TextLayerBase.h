#pragma once
// Stand-in: the scenario text layer plugs in here. Of the layer only its
// UTF-8 decoding is needed by the text utilities.
#include <string>

namespace mirel::app::text {

class TextLayerBase {
public:
    // UTF-16 code units of the text up to its first invalid UTF-8 sequence
    // (all of it when there is none); code points above U+FFFF become
    // surrogate pairs. The invalid rest is dropped without a report.
    static std::u16string decodeUtf8(const std::string& text);
};

} // namespace mirel::app::text
