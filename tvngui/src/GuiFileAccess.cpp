/*
 * Sends the GUI's file work through one replaceable access object, which starts out as the host's
 * own. Existence checks, path normalisation and whole-file reads go to whichever object was
 * installed last. A custom object is held by plain pointer, so it must stay alive while it is
 * installed.
 */
#include "tvn/gui/GuiFileAccess.h"

#include "platform/HostFileAccess.h"

namespace tvn::gui {
namespace {

HostFileAccess g_hostAccess;
IGuiFileAccess* g_installed = &g_hostAccess;

} // namespace

void GuiFileAccess::install(IGuiFileAccess* access)
{
    // Null brings the host access back, so the pointer is never null and the other functions can
    // use it unchecked.
    g_installed = access != nullptr ? access : &g_hostAccess;
}

IGuiFileAccess& GuiFileAccess::get()
{
    return *g_installed;
}

bool GuiFileAccess::exists(const char* path)
{
    const std::int32_t descriptor = g_installed->open(path);
    if (descriptor < 0) {
        return false;
    }
    g_installed->close(descriptor);
    return true;
}

void GuiFileAccess::normalizePath(char* path)
{
    g_installed->normalizePath(path);
}

bool GuiFileAccess::readWholeFile(const char* path, std::vector<char>& bytes)
{
    bytes.clear();
    IGuiFileAccess& access = *g_installed;
    const std::int32_t descriptor = access.open(path);
    if (descriptor < 0) {
        return false;
    }
    // The seek to the end gives the size; the seek back to 0 must follow, or the reads would start
    // at the end.
    const std::int64_t size = access.seek(descriptor, 0, 2);
    bool ok = size >= 0 && static_cast<std::uint64_t>(size) <= kMaxWholeFileSize && access.seek(descriptor, 0, 0) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::int32_t got = access.read(descriptor, bytes.data() + done, bytes.size() - done);
            // A short read goes round again; zero or an error stops the loop, and the size check
            // below then fails the whole read.
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        ok = done == bytes.size();
    }
    access.close(descriptor);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

} // namespace tvn::gui
