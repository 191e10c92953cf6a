#pragma once
// The probe's --trace memory line, printed at the first game update after
// each frame that showed the title anew (the first title frame, then every
// return to it):
//   "memory at title N: root frame F heap B bytes K blocks gl textures T
//    X bytes buffers U framebuffers V programs W gui textures G Y bytes
//    malloc M used N free O mapped rss R KiB peak P KiB"
// The heap is the program's counting allocator, the gl counts the KAG
// renderer's backend, the gui textures every texture the engine's texture
// class owns, malloc the C heap's blocks in use, free and mapped (the
// libraries' and the GL driver's, which the counting allocator does not
// see); rss and its peak are the kernel's (VmRSS, VmHWM).
#include <string>

namespace boot_probe {

// `visit` counts the title's showings from 1; `rootFrame` is the root
// frame's counter.
std::string memoryLine(int visit, unsigned long long rootFrame);

} // namespace boot_probe
