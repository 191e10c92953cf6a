#pragma once
// The GUI's stream functions in the shape of the standard ones. The XML
// readers, the font engine and the layout reader read every file through
// them: a file is read whole through the installed IGuiFileAccess when it is
// opened and served from memory after that; a second open of a file still
// open shares its bytes. A path holding ".ttc", ".ttf", ".otc" or ".otf" and
// a separator is a font file: it is keyed by its bare file name and its bytes
// stay after the last close until GuiFileAccess::shutdown(), so every font
// worker and every later open of that name reads one copy.
// All of them may be called from any thread; one mutex serialises them. Given
// a null handle each fails: 0 elements, otherwise -1.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tvn::gui {

// An open memory file: read position, the bytes and the last error.
struct GuiFile;

// Error codes a handle reports through gui_ferror.
constexpr int kGuiFileReadPastEnd = -5;
constexpr int kGuiFileBadSeek = -22;

// Null when the file does not open, cannot be read whole or is empty. The
// mode is not used: files are only read.
GuiFile* gui_fopen(const char* path, const char* mode);
// Releases the handle; always 0.
int gui_fclose(GuiFile* file);
// Copies whole elements only: min(count, whole elements left). 0 with a zero
// size or count; 0 and kGuiFileReadPastEnd when not one element is left.
std::size_t gui_fread(void* buffer, std::size_t size, std::size_t count, GuiFile* file);
// Origin 0 moves to `offset` and returns 0 (past the end is allowed: reads
// then meet the end); 2 moves to the end and returns the length (the offset
// is not used); 1 changes nothing and returns the position. A negative
// offset with origin 0, or another origin, is refused: -1 and
// kGuiFileBadSeek.
std::int64_t gui_fseek(GuiFile* file, std::int64_t offset, int origin);
std::int64_t gui_ftell(GuiFile* file);
// The next byte as 0 ... 255, or -1 at the end.
int gui_fgetc(GuiFile* file);
// The handle's last error, 0 when none.
int gui_ferror(GuiFile* file);

struct GuiFileCloser {
    void operator()(GuiFile* file) const { gui_fclose(file); }
};
// An open handle closed when it goes out of scope.
using GuiFileHandle = std::unique_ptr<GuiFile, GuiFileCloser>;

} // namespace tvn::gui
