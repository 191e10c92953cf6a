#pragma once
// Held while a GL context starts (a window's or an offscreen one), which
// loads the system's GL driver:
// - what the driver allocates meanwhile for itself (its shader compiler's
//   tables, kept for the life of the process) is not the program's memory
//   and stays out of the allocator's count;
// - the modules the start loaded stay loaded until the process ends. The
//   driver unloads some of them again when its context or display goes, and
//   the leak check at exit would then take the memory they keep for lost,
//   reported from frames it can no longer name.
#include <string>
#include <vector>

#include "orlet/OlUncountedScope.h"

namespace dravel::fw::platform {

class GlDriverStart {
public:
    GlDriverStart();
    ~GlDriverStart();
    GlDriverStart(const GlDriverStart&) = delete;
    GlDriverStart& operator=(const GlDriverStart&) = delete;

private:
    std::vector<std::string> loadedBefore_;
    orlet::OlUncountedScope uncounted_;
};

} // namespace dravel::fw::platform
