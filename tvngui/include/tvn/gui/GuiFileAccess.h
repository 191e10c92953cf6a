#pragma once
// The GUI's one gateway to files. Everything the framework reads goes through
// the installed IGuiFileAccess, so the host's packs and patches are seen; with
// none installed the host file system is used.
// Stand-in: the text and file subsystem of the GUI takes this gateway over
// (its gui_fopen family and the aligned whole-file buffer plug in here).
#include <cstddef>
#include <vector>

#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui {

class GuiFileAccess {
public:
    // The size word of a whole-file buffer has 30 bits for the byte count.
    static constexpr std::size_t kMaxWholeFileSize = (std::size_t{1} << 30) - 1;

    // Null installs the built-in host implementation again.
    static void install(IGuiFileAccess* access);
    static IGuiFileAccess& get();

    // True when the path opens (it is closed again at once).
    static bool exists(const char* path);
    static void normalizePath(char* path);
    // The whole file; false (and no bytes) when it does not open, a read
    // fails or it is larger than kMaxWholeFileSize.
    static bool readWholeFile(const char* path, std::vector<char>& bytes);
};

} // namespace tvn::gui
