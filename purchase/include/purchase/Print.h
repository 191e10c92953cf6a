#pragma once
// The library's console output.

namespace purchase {

// Formats into a 1024-byte buffer (at most 1023 characters) and writes it to
// standard output; nothing while output is quiet.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The process-wide quiet flag.
void setQuiet(bool quiet);
bool isQuiet();

} // namespace purchase
