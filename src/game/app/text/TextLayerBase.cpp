#include "game/app/text/TextLayerBase.h"

#include <iterator>

#include <utf8.h>

namespace mirel::app::text {

std::u16string TextLayerBase::decodeUtf8(const std::string& text)
{
    const auto valid = utf8::find_invalid(text.begin(), text.end());
    std::u16string decoded;
    utf8::unchecked::utf8to16(text.begin(), valid, std::back_inserter(decoded));
    return decoded;
}

} // namespace mirel::app::text
