#pragma once
// Flow files (".fcf"): one per chapter, one node per line, node NN telling
// what follows scene NN of the chapter (the next scene, a branch on story
// flags, a choice, a jump into another chapter). The parser, the node record
// and the name helpers that tie scenario files to flow files.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

class KAGFcf {
public:
    // Node kinds as the flow file spells them.
    static constexpr std::int32_t kScene = 0;
    static constexpr std::int32_t kSelecter = 1;
    static constexpr std::int32_t kOuterLabel = 2;
    static constexpr std::int32_t kOption = 4;
    static constexpr std::int32_t kOther = 5;
    // The choice menus show at most this many options.
    static constexpr std::int32_t kMaxOptions = 6;
    // An option without "/search".
    static constexpr std::int32_t kDefaultSearchValue = 4;

    // A condition (op: a comparison) or an effect (op: an arithmetic
    // operation) on one story flag.
    struct FlagEntry {
        std::string name;
        std::int32_t op = 0;
        std::int32_t value = 0;
    };

    // mode 2: any condition suffices; any other mode: all must hold.
    struct Branch {
        std::vector<FlagEntry> conditions;
        std::int32_t mode = 0;
        std::int32_t target = 0;
    };

    struct Node {
        std::int32_t id = -1;
        std::int32_t kind = kScene;
        std::string name;
        std::string label;
        std::int32_t plus = 0;
        std::vector<Branch> branches;
        std::vector<std::string> options;
        std::vector<std::int32_t> targets;
        std::vector<std::int32_t> optionmarks;
        std::vector<std::int32_t> searchvalues;
        // One more element than `options`: option i's effects are
        // effects[effectstarts[i] .. effectstarts[i + 1]).
        std::vector<std::int32_t> effectstarts;
        std::vector<FlagEntry> effects;
        std::int32_t outertarget = 0;
        std::string optiontext;
    };

    using NodeMap = std::map<std::int32_t, Node>;

    // The node with `id`. A missing id is a fault of the data: it is
    // asserted, and a default node is stored under the id and returned.
    Node& getNode(std::int32_t id);
    bool hasNode(std::int32_t id) const { return nodes_.contains(id); }

    const NodeMap& nodes() const { return nodes_; }
    // Adds `node` under its id unless the id is taken; false when it was.
    bool addNode(Node node);

private:
    NodeMap nodes_;
};

namespace KAGFcfParser {

// The nodes of a flow file's whole text; never fails. Lines that lack the
// sub-fields their kind reads are skipped with a warn line naming
// `fileName` and the line.
std::shared_ptr<KAGFcf> parse(std::string_view text, const char* fileName = "");

// Day and index of a scenario file name, -1 each when the name has none.
void parseDayAndIndex(std::string_view name, std::int32_t& day, std::int32_t& index);

// Route, day, index and the timeline title of a scenario file name; outputs
// that the name does not decide keep the caller's values. True when the
// route is recognised (0 or more).
bool parseScenarioName(std::string_view name, std::string& title, std::int32_t& route, std::int32_t& day,
                       std::int32_t& index);

} // namespace KAGFcfParser

// The part of a scenario file name before its last '-', or the whole name.
std::string getChapterName(std::string_view name);
// Empty for a null name, the name itself when it contains ".fcf", else the
// name with ".fcf".
std::string makeFcfFileName(const char* name);

} // namespace mirel::app::krkrz
