#pragma once
// What the scenario step and the tags ask of the timeline recorder: whether
// it records (a movie, a corner question or a voice consult is passed over),
// whether it holds the scenario still, and its capture-file step once per
// scenario step. The recorder implements this face and defines `installed`
// as the one recorder there is.
namespace mirel::app::krkrz {

class KagRecorder {
public:
    static KagRecorder& installed();

    // Active with a job left.
    virtual bool isRecording() const = 0;
    // The scenario stands still and does not end: recording in mode 0, a
    // line is being captured, or the recorder's next scene waits.
    virtual bool holdsScenario() const = 0;
    // Once per scenario step: the bound capture-file step.
    virtual void runFileStep() = 0;

protected:
    KagRecorder() = default;
    ~KagRecorder() = default;
};

} // namespace mirel::app::krkrz
