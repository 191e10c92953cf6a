#pragma once
// Runs a description (the format is documented in main.cpp): each "image"
// or "text" block becomes one file, or several for a name set, below the
// output folder.
#include <istream>
#include <stdexcept>
#include <string>

namespace mkguiimages {

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes every file the description names below `outputDir`; throws
// DescriptionError with the line number for a line it cannot read.
void runDescription(std::istream& description, const std::string& outputDir);

} // namespace mkguiimages
