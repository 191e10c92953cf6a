/*
 * Swaps the process's TZ variable and calls tzset on entry and exit, since the C library may
 * otherwise keep the old zone.
 */
#pragma once
// Sets TZ for one scope and restores it afterwards.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace dravel::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // Copied, because setenv may invalidate getenv's pointer.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        // No saved value means TZ was unset.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

} // namespace dravel::test
