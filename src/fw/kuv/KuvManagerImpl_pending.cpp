// Stand-in: the slots of the account link and the outward-user page.
// Their requests come with the client's second half; until then each
// answers its callback at once with -15006 ("not available") and a log line
// naming the slot, and sends nothing.
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

constexpr int kNotAvailable = -15006;

} // namespace

void KuvManagerImpl::reportPending(const char* slot) const
{
    debugPrint("kuv: %s is not available (%d)\n", slot, kNotAvailable);
}

#define KUV_ANSWER(slot, ...)                \
    do {                                     \
        reportPending(slot);                 \
        if (callback) callback(__VA_ARGS__); \
    } while (false)

void KuvManagerImpl::getOutwardUser(KuvLinkCallback callback)
{
    KUV_ANSWER("getOutwardUser", kNotAvailable, false);
}

void KuvManagerImpl::linkAccount(KuvLinkCallback callback)
{
    KUV_ANSWER("linkAccount", kNotAvailable, false);
}

#undef KUV_ANSWER

} // namespace dravel::fw::kuv
