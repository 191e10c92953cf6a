#pragma once
// Hands the C heap's free pages back to the system. The heap keeps what a
// scene freed for later use, so without this the resident size stays at the
// story's high-water mark (the GL driver's texture storage, the decoders'
// buffers) long after the title has let go of it.

namespace dravel::fw::platform {

void returnFreedMemory();

} // namespace dravel::fw::platform
