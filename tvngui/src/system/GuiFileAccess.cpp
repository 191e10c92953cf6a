/*
 * Sends the GUI's file work through one installed access object, which is the built-in host access
 * until install replaces it. Whole files are loaded into zero-filled, aligned buffers that free
 * themselves.
 */
#include "tvn/gui/GuiFileAccess.h"

#include <cstring>
#include <new>

#include "../platform/HostFileAccess.h"

namespace tvn::gui {
namespace {

HostFileAccess g_hostAccess;
IGuiFileAccess* g_installed = &g_hostAccess;

} // namespace

// One byte more than the size is allocated and zeroed, so the contents are followed by a
// terminator. Size and ownership bit share a 32-bit word, so the size must leave that bit clear.
GuiFileBuffer::GuiFileBuffer(std::size_t size, std::size_t alignment)
    : bytes_(static_cast<char*>(::operator new(size + 1, std::align_val_t{alignment}))),
      alignment_(alignment),
      sizeWord_(static_cast<std::uint32_t>(size) | kOwnsBytesBit)
{
    std::memset(bytes_, 0, size + 1);
}

GuiFileBuffer::~GuiFileBuffer()
{
    // Aligned storage must be freed with the alignment it was allocated with, which is why
    // alignment_ is kept.
    if ((sizeWord_ & kOwnsBytesBit) != 0) {
        ::operator delete(bytes_, std::align_val_t{alignment_});
    }
}

void GuiFileAccess::install(IGuiFileAccess* access)
{
    // Null brings the built-in access back, so g_installed is never null.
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

std::unique_ptr<GuiFileBuffer> GuiFileAccess::readWholeFile(const char* path, std::size_t alignment)
{
    // Held for the whole call, so the descriptor goes back to the access that opened it.
    IGuiFileAccess& access = *g_installed;
    const std::int32_t descriptor = access.open(path);
    if (descriptor < 0) {
        return nullptr;
    }
    std::unique_ptr<GuiFileBuffer> buffer;
    const std::int64_t size = access.seek(descriptor, 0, 2);
    // Seeking to the end gives the size; the second seek returns to the start for reading.
    if (size >= 0 && static_cast<std::uint64_t>(size) <= kMaxWholeFileSize && access.seek(descriptor, 0, 0) == 0) {
        buffer = std::make_unique<GuiFileBuffer>(static_cast<std::size_t>(size), alignment);
        std::size_t done = 0;
        while (done < buffer->size()) {
            // A read may deliver less than asked: 10 bytes can arrive as 4 and then 6. An early
            // end or an error leaves done short, and the partial buffer is dropped.
            const std::int32_t got = access.read(descriptor, buffer->data() + done, buffer->size() - done);
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        if (done != buffer->size()) {
            buffer.reset();
        }
    }
    access.close(descriptor);
    return buffer;
}

} // namespace tvn::gui
