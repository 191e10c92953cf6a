#pragma once
// The process-wide start-up record of the socket layer: a reference count and
// the log callback that every socket failure is reported through. Each user
// (the run function, the standby start-up, the server discovery) takes one
// reference at its start and releases it with cleanup().
#include <functional>

namespace tvnsock {

// Receives a log text; its result is what logf() returns.
using LogCallback = std::function<int(const char* text)>;

// Takes a reference; the first one creates the record with `callback` (later
// callers' callbacks are not used).
void startup(LogCallback callback);
// Releases one reference; the last one destroys the record and its callback.
// Nothing happens when there is no record.
void cleanup();
// Formats into 1024 bytes (longer texts are cut to 1023 characters) and hands
// the text to the callback; the callback's result, or the formatted length
// when there is no record or no callback.
int logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace tvnsock
