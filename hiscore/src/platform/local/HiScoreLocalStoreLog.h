#pragma once
// The store implementation's log: with its switch on, "----[hiscore]: ", at
// most 255 formatted characters and "\n" to stderr.
namespace hiscore::platform::local {

bool storeLogEnabled();
void storeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace hiscore::platform::local
