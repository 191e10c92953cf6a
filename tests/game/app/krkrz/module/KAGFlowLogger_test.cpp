// The flow log: the scripts passed through in the current play, as switches
// record them and previous-script navigation reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/krkrz/module/KAGFlowLogger.h"

namespace dravel::test::kagflowlog {

using mirel::app::krkrz::KAGFlowLogger;

// Reduces the log to its names in order, so that whole lists can be compared.
std::vector<std::string> namesOf(const KAGFlowLogger& log)
{
    std::vector<std::string> names;
    for (const auto& entry : log.entries()) {
        names.push_back(entry->name);
    }
    return names;
}

// A switch cuts the log after the first entry named like the script being left, then adds the new
// script. With P, Q, Q, R, leaving Q for S gives P, Q, S. A script left but not yet listed is
// added first, unless its name is empty. A target already in the kept part is not added again, so
// going from R back to P changes nothing.
TEST(FlowLog, RecordSwitchTruncatesAfterFrom)
{
    using Names = std::vector<std::string>;
    const struct {
        Names before;
        const char* from;
        const char* to;
        Names after;
    } cases[] = {
        {{"P.ks", "Q.ks", "R.ks"}, "Q.ks", "S.ks", {"P.ks", "Q.ks", "S.ks"}},
        {{"P.ks", "Q.ks", "R.ks"}, "R.ks", "P.ks", {"P.ks", "Q.ks", "R.ks"}},
        {{"P.ks", "Q.ks", "Q.ks", "R.ks"}, "Q.ks", "S.ks", {"P.ks", "Q.ks", "S.ks"}},
        {{}, "", "X.ks", {"X.ks"}},
        {{}, "Y.ks", "X.ks", {"Y.ks", "X.ks"}},
        {{"P.ks"}, "Z.ks", "X.ks", {"P.ks", "Z.ks", "X.ks"}},
        {{"P.ks"}, "", "X.ks", {"P.ks", "X.ks"}},
        // Byte strings: no case folding, no prefix match.
        {{"P.ks"}, "p.ks", "P.ks.bak", {"P.ks", "p.ks", "P.ks.bak"}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.from) + " -> " + item.to);
        KAGFlowLogger log;
        log.setEntries(item.before);
        log.recordSwitch(item.from, item.to);
        EXPECT_EQ(namesOf(log), item.after);
    }
}

// The previous script is the entry before the first one of that name; the first entry and unknown
// names have none.
TEST(FlowLog, FindPreviousAndReset)
{
    KAGFlowLogger log;
    EXPECT_EQ(log.findPrevious("A.ks"), nullptr);
    log.setEntries({"A.ks", "B.ks", "C.ks", "B.ks"});
    EXPECT_EQ(log.findPrevious("A.ks"), nullptr);
    ASSERT_NE(log.findPrevious("B.ks"), nullptr);
    EXPECT_EQ(log.findPrevious("B.ks")->name, "A.ks") << "the first entry of the name counts";
    EXPECT_EQ(log.findPrevious("C.ks")->name, "B.ks");
    EXPECT_EQ(log.findPrevious("D.ks"), nullptr);
    EXPECT_EQ(log.findPrevious(std::string("A.ks\0x", 6)), nullptr);

    // Setting entries replaces the earlier list as a whole.
    log.setEntries({"Z.ks"});
    EXPECT_EQ(namesOf(log), (std::vector<std::string>{"Z.ks"}));
}

} // namespace dravel::test::kagflowlog
