// The memory files behind the gui_* functions.
// Stand-in: the GUI's text and font subsystem plugs its file layer in here
// (font bytes kept for the system's life rather than while a handle is open).
#include "tvn/gui/GuiFileFunctions.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tvn/gui/GuiFileAccess.h"

namespace tvn::gui {

struct GuiFile {
    std::int64_t position = 0;
    std::shared_ptr<const GuiFileBuffer> bytes;
    int error = 0;
    // The base name a font file is shared by; empty for other files.
    std::string fontKey;

    std::int64_t length() const { return bytes->size(); }
};

namespace {

std::mutex g_filesMutex;
// The bytes of the font files open now, by base name.
std::map<std::string, std::weak_ptr<const GuiFileBuffer>> g_openFonts;

// The base name of a font file, or empty for any other file.
std::string fontKeyOf(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    const std::string_view extension = path.substr(dot);
    if (extension != ".ttc" && extension != ".ttf" && extension != ".otc" && extension != ".otf") {
        return {};
    }
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

GuiFile* gui_fopen(const char* path, const char*)
{
    if (path == nullptr) {
        return nullptr;
    }
    auto file = std::make_unique<GuiFile>();
    file->fontKey = fontKeyOf(path);
    std::lock_guard lock(g_filesMutex);
    if (!file->fontKey.empty()) {
        const auto open = g_openFonts.find(file->fontKey);
        if (open != g_openFonts.end()) {
            file->bytes = open->second.lock();
        }
    }
    if (file->bytes == nullptr) {
        std::shared_ptr<const GuiFileBuffer> bytes = GuiFileAccess::readWholeFile(path);
        if (bytes == nullptr || bytes->size() == 0) {
            return nullptr;
        }
        file->bytes = std::move(bytes);
        if (!file->fontKey.empty()) {
            g_openFonts[file->fontKey] = file->bytes;
        }
    }
    return file.release();
}

int gui_fclose(GuiFile* file)
{
    if (file == nullptr) {
        return 0;
    }
    std::lock_guard lock(g_filesMutex);
    const std::unique_ptr<GuiFile> closed(file);
    if (!closed->fontKey.empty()) {
        closed->bytes.reset();
        const auto open = g_openFonts.find(closed->fontKey);
        if (open != g_openFonts.end() && open->second.expired()) {
            g_openFonts.erase(open);
        }
    }
    return 0;
}

std::size_t gui_fread(void* buffer, std::size_t size, std::size_t count, GuiFile* file)
{
    if (file == nullptr || size == 0 || count == 0) {
        return 0;
    }
    std::lock_guard lock(g_filesMutex);
    // Seeks keep the position within the file, so nothing here is negative.
    const auto left = static_cast<std::size_t>(file->length() - file->position);
    const std::size_t whole = left / size;
    if (whole == 0) {
        file->error = kGuiFileReadPastEnd;
        return 0;
    }
    const std::size_t copied = whole < count ? whole : count;
    std::memcpy(buffer, file->bytes->data() + file->position, copied * size);
    file->position += static_cast<std::int64_t>(copied * size);
    return copied;
}

std::int64_t gui_fseek(GuiFile* file, std::int64_t offset, int origin)
{
    if (file == nullptr) {
        return -1;
    }
    std::lock_guard lock(g_filesMutex);
    switch (origin) {
    case 0:
        // Offsets come from font and layout data: one outside the file would
        // make the next read start outside its bytes.
        if (offset < 0 || offset > file->length()) {
            break;
        }
        file->position = offset;
        return 0;
    case 1:
        return file->position;
    case 2:
        file->position = file->length();
        return file->position;
    default:
        break;
    }
    file->error = kGuiFileBadSeek;
    return -1;
}

std::int64_t gui_ftell(GuiFile* file)
{
    if (file == nullptr) {
        return -1;
    }
    std::lock_guard lock(g_filesMutex);
    return file->position;
}

int gui_fgetc(GuiFile* file)
{
    if (file == nullptr) {
        return -1;
    }
    std::lock_guard lock(g_filesMutex);
    if (file->position >= file->length()) {
        return -1;
    }
    return static_cast<unsigned char>(file->bytes->data()[file->position++]);
}

int gui_ferror(GuiFile* file)
{
    if (file == nullptr) {
        return -1;
    }
    std::lock_guard lock(g_filesMutex);
    return file->error;
}

} // namespace tvn::gui
