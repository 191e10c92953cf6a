#pragma once
// The view log line: "[tvnview", optionally ":" and a view object's path,
// "] " and the message, at the warning level, at most kLineSize - 1 bytes.
#include <cstddef>

namespace dravel::fw::view {

class Object;

class ViewLog {
public:
    static constexpr std::size_t kLineSize = 512;

    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A null object gives the plain prefix; so does a path too long for the
    // line.
    static void printFor(const Object* object, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

} // namespace dravel::fw::view
