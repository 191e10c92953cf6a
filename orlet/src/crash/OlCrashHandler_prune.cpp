// Keeping the crash folder small: before a dump is written, only the newest
// older dumps of the same extension stay. Runs inside the signal handler, so
// the folder is read with getdents64 into fixed buffers (opendir allocates).
#include "orlet/OlCrashHandler.h"

#include "CrashText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlet {
namespace {

struct DumpEntry {
    char name[256];
    struct timespec modified;
};

bool isNewer(const DumpEntry& a, const DumpEntry& b)
{
    if (a.modified.tv_sec != b.modified.tv_sec) {
        return a.modified.tv_sec > b.modified.tv_sec;
    }
    if (a.modified.tv_nsec != b.modified.tv_nsec) {
        return a.modified.tv_nsec > b.modified.tv_nsec;
    }
    // Equal times: the larger name (a later time stamp in it) counts as newer.
    for (std::size_t i = 0;; ++i) {
        if (a.name[i] != b.name[i] || a.name[i] == '\0') {
            return static_cast<unsigned char>(a.name[i]) > static_cast<unsigned char>(b.name[i]);
        }
    }
}

void sortNewestFirst(DumpEntry* entries, int count)
{
    for (int i = 1; i < count; ++i) {
        DumpEntry moving = entries[i];
        int j = i;
        for (; j > 0 && isNewer(moving, entries[j - 1]); --j) {
            entries[j] = entries[j - 1];
        }
        entries[j] = moving;
    }
}

bool hasExtension(const char* name, const char* extension)
{
    const std::size_t nameLength = crash::textLength(name);
    const std::size_t extensionLength = crash::textLength(extension);
    if (nameLength < extensionLength) {
        return false;
    }
    for (std::size_t i = 0; i < extensionLength; ++i) {
        if (name[nameLength - extensionLength + i] != extension[i]) {
            return false;
        }
    }
    return true;
}

// One full set plus the entry that makes it overflow.
DumpEntry g_entries[OlCrashHandler::kKeptDumps + 1];
alignas(8) char g_listing[16384];

} // namespace

void OlCrashHandler::pruneDumps(const char* folder, const char* extension)
{
    const int directory = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        return;
    }
    int held = 0;
    ssize_t filled;
    while ((filled = ::getdents64(directory, g_listing, sizeof g_listing)) > 0) {
        for (ssize_t offset = 0; offset < filled;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(g_listing + offset);
            offset += entry->d_reclen;
            if (!hasExtension(entry->d_name, extension)) {
                continue;
            }
            struct stat info {};
            if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
            DumpEntry& slot = g_entries[held++];
            crash::CrashText name(slot.name, sizeof slot.name);
            name.append(entry->d_name);
            slot.modified = info.st_mtim;
            if (held == kKeptDumps + 1) {
                sortNewestFirst(g_entries, held);
                ::unlinkat(directory, g_entries[kKeptDumps].name, 0);
                held = kKeptDumps;
            }
        }
    }
    ::close(directory);
}

} // namespace orlet
