#include "GuiFileAccess.h"

#include <atomic>
#include <limits>

#include "../platform/HostFileAccess.h"
#include "GuiFileFunctions_local.h"
#include "orlet/OlMemory.h"

namespace tvn::gui {
namespace {

HostFileAccess g_hostAccess;
// Replaced by the host while font workers and loader threads may read.
std::atomic<IGuiFileAccess*> g_installed{&g_hostAccess};

// Reads `size` bytes into `bytes`. A read that fails, or ends before the size
// the file gave (a file that shrank while open), fails the whole read rather
// than waiting for bytes that never come.
bool readExactly(IGuiFileAccess& access, std::int32_t descriptor, char* bytes, std::uint32_t size)
{
    std::uint32_t done = 0;
    while (done < size) {
        const std::int32_t got = access.read(descriptor, bytes + done, size - done);
        if (got <= 0 || static_cast<std::uint32_t>(got) > size - done) {
            return false;
        }
        done += static_cast<std::uint32_t>(got);
    }
    return true;
}

} // namespace

GuiFileBuffer::~GuiFileBuffer()
{
    if ((sizeWord_ & kOwnsBytesBit) != 0) {
        orlet::OlMemoryProvider::deallocate(bytes_);
    }
}

void GuiFileAccess::install(IGuiFileAccess* access)
{
    g_installed.store(access != nullptr ? access : &g_hostAccess);
}

IGuiFileAccess& GuiFileAccess::get()
{
    return *g_installed.load();
}

bool GuiFileAccess::exists(const char* path)
{
    IGuiFileAccess& access = get();
    const std::int32_t descriptor = access.open(path);
    if (descriptor < 0) {
        return false;
    }
    access.close(descriptor);
    return true;
}

void GuiFileAccess::normalizePath(char* path)
{
    get().normalizePath(path);
}

std::unique_ptr<GuiFileBuffer> GuiFileAccess::readWholeFile(const char* path, std::size_t alignment)
{
    IGuiFileAccess& access = get();
    const std::int32_t descriptor = access.open(path);
    if (descriptor < 0) {
        return nullptr;
    }
    std::unique_ptr<GuiFileBuffer> buffer;
    const std::int64_t size = access.seek(descriptor, 0, 2);
    if (size >= 0 && static_cast<std::uint64_t>(size) <= kMaxWholeFileSize &&
        alignment <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) &&
        access.seek(descriptor, 0, 0) == 0) {
        const auto count = static_cast<std::uint32_t>(size);
        // One byte more for the terminator.
        auto* bytes =
            static_cast<char*>(orlet::OlMemoryProvider::allocate(count + 1u, static_cast<std::int32_t>(alignment)));
        if (bytes != nullptr) {
            bytes[count] = '\0';
            buffer.reset(new GuiFileBuffer(bytes, count));
            buffer->setBusy(true);
            if (readExactly(access, descriptor, bytes, count)) {
                buffer->setBusy(false);
            } else {
                buffer.reset();
            }
        }
    }
    access.close(descriptor);
    return buffer;
}

void GuiFileAccess::shutdown()
{
    releaseKeptFontFiles();
    install(nullptr);
}

} // namespace tvn::gui
