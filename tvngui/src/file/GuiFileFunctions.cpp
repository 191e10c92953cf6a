// The stream layer behind the gui_* functions: open files kept whole in
// memory, shared between the streams of one key, and font files kept by bare
// file name until the GUI system shuts down. One mutex serialises the map and
// every stream operation, since font workers, loader threads and the GUI
// thread all read here.
#include "GuiFileFunctions.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "GuiFileFunctions_local.h"
#include "GuiFileAccess.h"

namespace tvn::gui {

struct GuiFile {
    // Signed and wide: a seek past the end is allowed, and reads there meet
    // the end conditions.
    std::int64_t position = 0;
    std::shared_ptr<const GuiFileBuffer> data;
    int error = 0;
};

namespace {

struct StreamKey {
    std::string text;
    // Kept after the last close.
    bool keptFont;
};

struct FileLayer {
    std::mutex mutex;
    // Every open stream under its key; a key may hold several.
    std::multimap<std::string, GuiFile*, std::less<>> streams;
    std::map<std::string, std::shared_ptr<const GuiFileBuffer>, std::less<>> keptFonts;

    std::shared_ptr<const GuiFileBuffer> sharedData(std::string_view key) const
    {
        if (const auto kept = keptFonts.find(key); kept != keptFonts.end()) {
            return kept->second;
        }
        if (const auto open = streams.find(key); open != streams.end()) {
            return open->second->data;
        }
        return nullptr;
    }
};

FileLayer& fileLayer()
{
    static FileLayer layer;
    return layer;
}

// A font file opened from different folders (each worker, each font of the
// configuration) is one file: its key is the bare file name. The marks are
// looked for anywhere in the path; a bare name without a folder keeps its
// whole path as key and is not kept.
StreamKey keyOf(std::string_view path)
{
    static constexpr std::string_view kFontMarks[] = {".ttc", ".ttf", ".otc", ".otf"};
    bool fontName = false;
    for (const std::string_view mark : kFontMarks) {
        fontName = fontName || path.find(mark) != std::string_view::npos;
    }
    const std::size_t separator = path.find_last_of("/\\");
    if (fontName && separator != std::string_view::npos) {
        return {std::string(path.substr(separator + 1)), true};
    }
    return {std::string(path), false};
}

std::int64_t bytesLeft(const GuiFile& file)
{
    return static_cast<std::int64_t>(file.data->size()) - file.position;
}

} // namespace

void releaseKeptFontFiles()
{
    FileLayer& layer = fileLayer();
    std::lock_guard lock(layer.mutex);
    layer.keptFonts.clear();
}

GuiFile* gui_fopen(const char* path, const char*)
{
    if (path == nullptr) {
        return nullptr;
    }
    StreamKey key = keyOf(path);
    FileLayer& layer = fileLayer();
    std::lock_guard lock(layer.mutex);
    std::shared_ptr<const GuiFileBuffer> data = layer.sharedData(key.text);
    if (data == nullptr) {
        data = GuiFileAccess::readWholeFile(path);
        if (data == nullptr || data->size() == 0) {
            return nullptr;
        }
        if (key.keptFont) {
            layer.keptFonts.emplace(key.text, data);
        }
    }
    auto* file = new GuiFile{0, std::move(data), 0};
    layer.streams.emplace(std::move(key.text), file);
    return file;
}

int gui_fclose(GuiFile* file)
{
    if (file == nullptr) {
        return 0;
    }
    FileLayer& layer = fileLayer();
    std::lock_guard lock(layer.mutex);
    // Found by identity alone: a handle that is not open (closed twice) is
    // never touched.
    for (auto entry = layer.streams.begin(); entry != layer.streams.end(); ++entry) {
        if (entry->second == file) {
            layer.streams.erase(entry);
            delete file;
            break;
        }
    }
    return 0;
}

std::size_t gui_fread(void* buffer, std::size_t size, std::size_t count, GuiFile* file)
{
    if (file == nullptr || size == 0 || count == 0) {
        return 0;
    }
    std::lock_guard lock(fileLayer().mutex);
    const std::int64_t left = bytesLeft(*file);
    const std::size_t whole = left > 0 ? static_cast<std::size_t>(left) / size : 0;
    if (whole == 0) {
        file->error = kGuiFileReadPastEnd;
        return 0;
    }
    const std::size_t copied = whole < count ? whole : count;
    std::memcpy(buffer, file->data->data() + file->position, copied * size);
    file->position += static_cast<std::int64_t>(copied * size);
    return copied;
}

std::int64_t gui_fseek(GuiFile* file, std::int64_t offset, int origin)
{
    if (file == nullptr) {
        return -1;
    }
    std::lock_guard lock(fileLayer().mutex);
    switch (origin) {
    case 0:
        // A position before the start would make the next read copy bytes
        // from before the file's data.
        if (offset < 0) {
            break;
        }
        file->position = offset;
        return 0;
    case 1:
        return file->position;
    case 2:
        file->position = file->data->size();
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
    std::lock_guard lock(fileLayer().mutex);
    return file->position;
}

int gui_fgetc(GuiFile* file)
{
    if (file == nullptr) {
        return -1;
    }
    std::lock_guard lock(fileLayer().mutex);
    if (bytesLeft(*file) <= 0) {
        return -1;
    }
    return static_cast<unsigned char>(file->data->data()[file->position++]);
}

int gui_ferror(GuiFile* file)
{
    if (file == nullptr) {
        return -1;
    }
    std::lock_guard lock(fileLayer().mutex);
    return file->error;
}

} // namespace tvn::gui
