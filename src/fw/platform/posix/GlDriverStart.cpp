#include "dravel/fw/platform/GlDriverStart.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

namespace dravel::fw::platform {
namespace {

std::vector<std::string> loadedModules()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The executable and the kernel's vDSO have no file name to open.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

GlDriverStart::GlDriverStart() : loadedBefore_(loadedModules()) {}

GlDriverStart::~GlDriverStart()
{
    // Opening a loaded module again with RTLD_NODELETE marks it to stay;
    // the handle is given back at once, the mark is not.
    for (const std::string& name : loadedModules()) {
        if (std::binary_search(loadedBefore_.begin(), loadedBefore_.end(), name)) {
            continue;
        }
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(handle);
        }
    }
}

} // namespace dravel::fw::platform
