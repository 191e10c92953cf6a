/*
 * Builds an RE2 object that matches byte by byte and checks ok() before handing it over, so a
 * caller never holds a regex that failed to compile.
 */
#include "fw/diagram/DefinitionRegex.h"

#include <re2/re2.h>

namespace dravel::fw::diagram {

std::unique_ptr<const re2::RE2> compileDefinitionRegex(std::string_view pattern)
{
    re2::RE2::Options options;
    options.set_encoding(re2::RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    auto regex = std::make_unique<const re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
    if (!regex->ok()) return nullptr;
    return regex;
}

} // namespace dravel::fw::diagram
