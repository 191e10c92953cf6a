#pragma once
// The layout-property table of one drawing node type: a handler for each of
// its own properties, keyed by the CRC-32 of the property's name. A
// GuiManager builds one table per type; a node reads its own properties
// through it after the base ones.
#include <cstdint>
#include <cstring>
#include <map>
#include <span>

#include "orlet/OlCrc32.h"
#include "orlet/OlLogger.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

template <class Node>
class NodePropertyTable {
public:
    // True to read on, false to stop at the element.
    using Handler = bool (*)(Node& node, const GutElement& element);
    struct Entry {
        const char* name;
        Handler handler;
    };

    // What a name whose key is taken already does with its handler.
    enum class OnDuplicate { ReplaceEarlier, KeepEarlier };

    // A name whose key is taken already logs `duplicateFormat` (one "%s",
    // the name) as an error; by default the later handler replaces the
    // earlier.
    NodePropertyTable(std::span<const Entry> entries, const char* duplicateFormat,
                      OnDuplicate onDuplicate = OnDuplicate::ReplaceEarlier)
    {
        for (const Entry& entry : entries) {
            const std::uint32_t key = orlet::calcCrc32(entry.name, static_cast<std::int32_t>(std::strlen(entry.name)));
            if (handlers_.contains(key)) {
                orlet::OlLogger::error(duplicateFormat, entry.name);
                if (onDuplicate == OnDuplicate::KeepEarlier) {
                    continue;
                }
            }
            handlers_[key] = entry.handler;
        }
    }
    NodePropertyTable(const NodePropertyTable&) = delete;
    NodePropertyTable& operator=(const NodePropertyTable&) = delete;

    // `first` and every following sibling through its handler; names without
    // one are skipped, a handler answering false ends the pass.
    void apply(const GutElement* first, Node& node) const
    {
        for (const GutElement* property = first; property != nullptr; property = property->getNextSibling()) {
            const auto found = handlers_.find(property->getNameKey());
            if (found != handlers_.end() && !found->second(node, *property)) {
                return;
            }
        }
    }

    std::size_t size() const { return handlers_.size(); }
    bool contains(std::uint32_t key) const { return handlers_.contains(key); }

private:
    std::map<std::uint32_t, Handler> handlers_;
};

} // namespace tvn::gui
