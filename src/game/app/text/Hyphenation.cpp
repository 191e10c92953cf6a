// English hyphenation by Liang's pattern method over the constant tables of
// HyphenationTables.cpp. The tables are compile-time data and the letter tree
// over them is built once, on first use, and only read afterwards: a call
// builds nothing and may run on any number of threads at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/text/HyphenationTables.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::text::TextUtil {
namespace {

// Words shorter than this get zeros without any table being consulted.
constexpr std::size_t kMinHyphenatedLength = 4;
constexpr char kWordMark = '.';
// Stands in the marked word for a code unit that no key holds (anything but
// "a" to "z" after lowering and the word mark), so no window across it matches.
constexpr char kOutsideKeys = '\0';

char keyCharOf(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z') {
        return static_cast<char>(unit - u'A' + 'a');
    }
    if ((unit >= u'a' && unit <= u'z') || unit == u'.') {
        return static_cast<char>(unit);
    }
    return kOutsideKeys;
}

const HyphenationEntry* findEntry(std::span<const HyphenationEntry> table, std::string_view key)
{
    const auto found =
        std::lower_bound(table.begin(), table.end(), key,
                         [](const HyphenationEntry& entry, std::string_view k) { return entry.key < k; });
    return found != table.end() && found->key == key ? &*found : nullptr;
}

// Raises each cell under the pattern to the pattern's digit where that is
// higher; a digit past the last cell (after the closing mark) is dropped.
void applyLevels(std::string& cells, std::size_t start, std::string_view levels)
{
    for (std::size_t l = 0; l < levels.size() && start + l < cells.size(); ++l) {
        cells[start + l] = std::max(cells[start + l], levels[l]);
    }
}

// The pattern keys of all lengths as one letter tree, so that the windows
// at one start are matched in a single walk that stops at the first prefix
// no key has, instead of a search per window length. Built once from the
// constant tables on first use and never changed afterwards.
class PatternTree {
public:
    static const PatternTree& instance()
    {
        static const PatternTree tree;
        return tree;
    }

    // Raises the cells under every pattern whose key begins `marked` at `start`.
    void applyMatches(std::string_view marked, std::size_t start, std::string& cells) const
    {
        std::uint32_t node = 0;
        const std::size_t end = std::min(marked.size(), start + kHyphenationMaxKey);
        for (std::size_t p = start; p < end; ++p) {
            node = child(node, marked[p]);
            if (node == kNone) {
                return;
            }
            if (!nodes_[node].levels.empty()) {
                applyLevels(cells, start, nodes_[node].levels);
            }
        }
    }

private:
    static constexpr std::uint32_t kNone = 0;

    struct Node {
        std::uint32_t firstEdge = 0;
        std::uint32_t edgeCount = 0;
        std::string_view levels; // empty when no key ends here
    };
    struct Edge {
        char letter;
        std::uint32_t node;
    };

    PatternTree()
    {
        // Children are gathered per node, then laid out as one edge run each.
        std::vector<std::map<char, std::uint32_t>> children(1);
        std::vector<std::string_view> levels(1);
        for (const auto& table : kHyphenationPatterns) {
            for (const HyphenationEntry& pattern : table) {
                std::uint32_t node = 0;
                for (const char letter : pattern.key) {
                    auto [it, added] = children[node].try_emplace(letter, static_cast<std::uint32_t>(children.size()));
                    if (added) {
                        children.emplace_back();
                        levels.emplace_back();
                    }
                    node = it->second;
                }
                levels[node] = pattern.value;
            }
        }
        nodes_.resize(children.size());
        for (std::size_t n = 0; n < children.size(); ++n) {
            nodes_[n] = {static_cast<std::uint32_t>(edges_.size()), static_cast<std::uint32_t>(children[n].size()),
                         levels[n]};
            for (const auto& [letter, node] : children[n]) {
                edges_.push_back({letter, node});
            }
        }
    }

    std::uint32_t child(std::uint32_t node, char letter) const
    {
        const Node& parent = nodes_[node];
        for (std::uint32_t e = parent.firstEdge; e < parent.firstEdge + parent.edgeCount; ++e) {
            if (edges_[e].letter == letter) {
                return edges_[e].node;
            }
        }
        return kNone;
    }

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
};

} // namespace

std::string hyphenate(const std::u16string& word)
{
    const std::size_t length = word.size();
    // One cell per gap of the marked word; cell p lies in front of its character p.
    std::string cells(length + 2, '0');
    if (length >= kMinHyphenatedLength) {
        std::string marked;
        marked.reserve(length + 2);
        marked += kWordMark;
        for (const char16_t unit : word) {
            marked += keyCharOf(unit);
        }
        marked += kWordMark;

        if (const HyphenationEntry* exception = findEntry(kHyphenationExceptions, marked)) {
            return std::string(exception->value);
        }
        const std::size_t n = marked.size();
        const PatternTree& patterns = PatternTree::instance();
        for (std::size_t start = 0; start + kHyphenationMinKey <= n; ++start) {
            patterns.applyMatches(marked, start, cells);
        }
        // No hyphen in front of the word's last code unit nor after it.
        cells[n - 2] = '0';
        cells[n - 1] = '0';
    }
    return cells.substr(2);
}

} // namespace mirel::app::text::TextUtil
