#pragma once
// Sets the engine's language for one test and puts the old one back: text
// rules and settings read it, and the cases of a suite share one process.
#include <cstdint>

#include "dravel/fw/util/Language.h"

namespace dravel::test {

class ScopedLanguage {
public:
    explicit ScopedLanguage(std::int32_t index) : previous_(dravel::fw::getLanguage())
    {
        dravel::fw::setLanguage(index);
    }
    ~ScopedLanguage() { dravel::fw::setLanguage(previous_); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    std::int32_t previous_;
};

} // namespace dravel::test
