#include "game/app/krkrz/base/ScopeTimer.h"

#include <cstdio>

#include "game/app/util/GameLog.h"
#include "orlet/OlTimer.h"

namespace mirel::app::krkrz {

ScopeTimer::ScopeTimer(const char* label, double scale, double threshold)
    : start_(orlet::OlTimer::getCounter()), label_(label), scale_(scale), threshold_(threshold)
{
}

double ScopeTimer::elapsed() const
{
    const std::int64_t frequency = orlet::OlTimer::getFrequency();
    if (frequency <= 0) {
        return 0.0;
    }
    return static_cast<double>(orlet::OlTimer::getCounter() - start_) * scale_ / static_cast<double>(frequency);
}

ScopeTimer::~ScopeTimer()
{
    const double value = elapsed();
    if (value <= threshold_ || !orlet::OlLogger::isEnabled(orlet::OlLogLevel::Debug)) {
        return;
    }
    // The label is the caller's own format with one %g; the finished text
    // goes to the log as text, never as a format.
    char text[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, label_, value);
#pragma GCC diagnostic pop
    MIREL_LOG_DEBUG("%s", text);
}

} // namespace mirel::app::krkrz
