// The message window (the text layer and its window picture) is the KAG
// module's, made by a reset, a jump or a window picture and taken away only
// when the module terminates: every case starts without one, whatever case
// ran before it.
#include <gtest/gtest.h>

#include "game/app/krkrz/module/KagModuleState.h"

namespace {

class MessageWindowEachCase : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        mirel::app::krkrz::KagModuleState& module = mirel::app::krkrz::Kag::moduleState();
        module.textLayer.reset();
        module.windowLayer.reset();
    }
};

[[maybe_unused]] const bool eachCase = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new MessageWindowEachCase);
    return true;
}();

} // namespace
