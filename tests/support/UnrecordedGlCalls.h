#pragma once
// The null GL backend's record of calls, uniform values and draws turned off
// for a scope, then put back as it was. For a benchmark that steps a drawing
// path millions of times and reads nothing of the record: kept on, the
// record grows by every call of every step (the backend still counts them,
// callCount).
#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace dravel::bench {

class UnrecordedGlCalls {
public:
    UnrecordedGlCalls() : recorded_(gl().recordsCalls()) { gl().setRecordCalls(false); }
    ~UnrecordedGlCalls() { gl().setRecordCalls(recorded_); }
    UnrecordedGlCalls(const UnrecordedGlCalls&) = delete;
    UnrecordedGlCalls& operator=(const UnrecordedGlCalls&) = delete;

private:
    static mirel::app::krkrz::NullGlBackend& gl() { return mirel::app::krkrz::NullGlBackend::instance(); }
    bool recorded_;
};

} // namespace dravel::bench
