#pragma once
// The script a play command names, looked up the way a scenario loads (its
// loose file, then the loader), so that a name the data folder does not hold
// fails the command instead of playing as an empty script.
#include <string>

namespace mirel::app::loader {
class Loader;
}

namespace dvtool {

// True when `script` has a loose file with text or the loader finds it.
bool kagScriptFound(mirel::app::loader::Loader& loader, const std::string& script);

} // namespace dvtool
