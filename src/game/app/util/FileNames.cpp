/*
 * Cuts file names by their last dot or last separator.
 */
#include "game/app/util/FileNames.h"

namespace mirel::app::util {

std::string removeFileExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string_view baseFileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    // The result points into the caller's text and must not outlive it.
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace mirel::app::util
