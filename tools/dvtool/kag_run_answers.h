#pragma once
// dvtool kag run --answer N: the reader's answers to the story's questions.
// Before each update every select or dialog the story has open and nobody
// has answered yet is answered N (0 is yes, or OK), so that a scenario that
// asks plays on the way it would for that answer.
#include <cstdint>

namespace dvtool {

class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::int32_t answer) : answer_(answer) {}
    void beforeFrame() const;

private:
    std::int32_t answer_;
};

} // namespace dvtool
