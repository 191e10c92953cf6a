// The achievement queries and the local store's held set.
#include "hiscore/AchievementQuery.h"

#include <set>
#include <utility>
#include <vector>

namespace hiscore {
namespace {

struct PendingQuery {
    std::string name;
    AchievementQueryCallback callback;
};

// Main thread only, like the frame update that processes the queue.
struct QueryState {
    std::vector<PendingQuery> queue;
    std::set<std::string> held;
};

QueryState& queryState()
{
    static QueryState state;
    return state;
}

} // namespace

void queryAchievement(const char* name, AchievementQueryCallback callback)
{
    queryState().queue.push_back({name != nullptr ? name : "", std::move(callback)});
}

void processAchievementQueries()
{
    std::vector<PendingQuery> answering;
    answering.swap(queryState().queue);
    for (PendingQuery& query : answering) {
        const bool held = queryState().held.count(query.name) != 0;
        if (query.callback) {
            query.callback(0, held);
        }
    }
}

void setAchievementHeld(const std::string& name, bool held)
{
    if (held) {
        queryState().held.insert(name);
    } else {
        queryState().held.erase(name);
    }
}

void clearHeldAchievements()
{
    queryState().held.clear();
    queryState().queue.clear();
}

} // namespace hiscore
