#pragma once
// Hands FileUtil to the server-client library, so that everything the library
// reads and writes goes through the engine's file API and its packs.
namespace dravel::fw::util::FileUtil {

// Fills every slot of purchase::fileHooks() with FileUtil's operations. The
// engine main frame calls it once at construction, before any library thread
// runs.
void installServerClientFileHooks();

} // namespace dravel::fw::util::FileUtil
