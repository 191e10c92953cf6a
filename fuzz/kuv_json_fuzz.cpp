// The live-service client's readers of service answers over arbitrary text:
// the JSON document wrapper's accessors, the sign-in answer's checks, the
// current-pick reader, the team readers, the account link's answer and the
// time-stamp parser. None may throw or crash, and a refused text leaves no
// document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "KuvFuzzHost.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvPickReaders.h"
#include "fw/kuv/KuvServiceJson.h"

namespace {

using dravel::fw::json::NlohmannJsonHelper;
using dravel::fw::kuv::KuvManagerImpl;

// Every accessor on the document and on its members, one level down.
void walk(const NlohmannJsonHelper& document, int depth)
{
    for (const std::string& key : document.keys()) {
        if (!document.has(key)) std::abort();
        (void)document.getString(key, "d");
        (void)document.getInt(key, 7);
        if (depth < 2) walk(document.child(key), depth + 1);
    }
    for (std::size_t i = 0; i < document.size() && i < 8; ++i) {
        if (document.at(i).empty()) std::abort();
        if (depth < 2) walk(document.at(i), depth + 1);
    }
    if (!document.at(document.size()).empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static dravel::fuzz::KuvFuzzHost host;
    static KuvManagerImpl client(host);
    const std::string text(reinterpret_cast<const char*>(data), size);

    nlohmann::json document;
    if (dravel::fw::kuv::parseServiceJson(text, document)) {
        walk(NlohmannJsonHelper(document), 0);
        dravel::fw::kuv::KuvCurrentPick pick;
        dravel::fw::kuv::readCurrentPick(document, pick, client);
        const NlohmannJsonHelper answer(document);
        const auto team = KuvManagerImpl::readTeam(answer, 0);
        if (!team || KuvManagerImpl::readTeam(answer, -1)) std::abort();
        const auto teams = KuvManagerImpl::readTeamList(answer, 0);
        if (teams.size() != (document.is_array() ? document.size() : 0)) std::abort();
        int heard = 0;
        client.readLinkResult(answer, 0, [&heard](int code, bool) { heard += code == 0 ? 1 : 2; });
        if (heard != 1) std::abort();
    } else if (!document.is_null()) {
        std::abort();
    }
    try {
        walk(NlohmannJsonHelper::parse(text), 0);
    } catch (const nlohmann::json::exception&) {
    }
    (void)client.readLoginAnswer(text);
    dravel::fw::time::Time time;
    KuvManagerImpl::parseTime(time, text);
    return 0;
}
