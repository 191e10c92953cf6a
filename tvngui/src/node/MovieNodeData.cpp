/*
 * Connects the layout key "URL" to MovieNode::setMovie, so reading that property loads the
 * flipbook and restarts its time at zero.
 */
#include "MovieNodeData.h"

#include <array>

#include "MovieNode.h"

namespace tvn::gui {
namespace {

bool readMovieUrl(MovieNode& node, const GutElement& element)
{
    node.setMovie(element.getString());
    return true;
}

constexpr std::array<MovieNodeData::Entry, 1> kMovieEntries = {{
    {"URL", readMovieUrl},
}};

} // namespace

MovieNodeData::MovieNodeData() : NodePropertyTable(kMovieEntries, "MovieNode key already exits [%s]") {}

} // namespace tvn::gui
