/*
 * Creates shared image records, fills their fixed name buffer and writes the lines of the resource
 * dump.
 */
#include "game/app/loader/FileImage.h"

#include <cstring>

#include "game/app/util/GameLog.h"

namespace mirel::app::loader {

std::shared_ptr<FileImage> FileImage::create()
{
    return std::make_shared<FileImage>();
}

void FileImage::setName(const char* text)
{
    if (text == nullptr) {
        name[0] = '\0';
        return;
    }
    // Looks at no more than 255 bytes, which leaves room for the NUL: a 300-byte name keeps its
    // first 255.
    const std::size_t length = strnlen(text, kNameCapacity - 1);
    std::memcpy(name, text, length);
    name[length] = '\0';
}

void logResourceDumpHeading()
{
    MIREL_LOG_INFO("*** DUMP Resources ***");
}

void logResourceDumpEntry(const FileImage& image, const char* hint, std::int32_t handle)
{
    MIREL_LOG_INFO("name <%s> hint <%s> pointer <%p> handle <%d>", image.name, hint,
                   static_cast<const void*>(image.data.get()), handle);
}

} // namespace mirel::app::loader
