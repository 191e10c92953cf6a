#pragma once
// What the schedule running a tag tells the layers and movers the tag
// starts: the time budget it has left (a mover made during a fast-forward
// starts that far advanced) and whether it is skipping (a new mover is
// applied at once). The tag's exec context answers for its schedule; the
// rooms below the compiler see it only through this face.
#include <cstdint>

namespace mirel::app::krkrz {

class KagRunSchedule {
public:
    // The schedule's remaining budget in ms; 0 without a schedule.
    virtual std::int64_t remainingBudget() const = 0;
    // Whether the schedule is skipping; false without a schedule.
    virtual bool isSkipping() const = 0;

protected:
    KagRunSchedule() = default;
    KagRunSchedule(const KagRunSchedule&) = default;
    KagRunSchedule& operator=(const KagRunSchedule&) = default;
    ~KagRunSchedule() = default;
};

// The remaining budget held to 32 bits; 0 without a run.
std::int32_t scheduleBudget(const KagRunSchedule* run);

// The run's flag word: bit 0, the schedule is skipping. 0 without a run.
std::uint32_t scheduleFlags(const KagRunSchedule* run);

} // namespace mirel::app::krkrz
