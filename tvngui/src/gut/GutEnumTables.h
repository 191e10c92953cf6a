#pragma once
// The vocabularies of layout files (anchors, easings, input bits and codes,
// widget styles, show/hide types, directions, mask modes), keyed by the
// CRC-32 of each word so that a reader costs one hash lookup. Words are
// case-sensitive.
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace tvn::gui {

enum class GutEnumTable {
    Anchors,
    Easings,
    InputBits,
    InputCodes,
    Styles,
    ShowHideTypes,
    Directions,
    MaskModes,
};

class GutEnumTables {
public:
    // Counts one user (each menu loader is one) and makes the tables when
    // there are none.
    static GutEnumTables* instance();
    // Drops one user; the tables go with the last, so several managers'
    // loaders can come and go in any order.
    static void release();
    // The tables the readers look words up in; made on demand (without
    // counting a user) when no loader holds them.
    static const GutEnumTables& current();

    std::optional<std::int32_t> find(GutEnumTable table, std::uint32_t key) const;

private:
    GutEnumTables();
    static GutEnumTables& ensure();

    std::unordered_map<std::uint32_t, std::int32_t> anchors_;
    std::unordered_map<std::uint32_t, std::int32_t> easings_;
    std::unordered_map<std::uint32_t, std::int32_t> inputBits_;
    std::unordered_map<std::uint32_t, std::int32_t> inputCodes_;
    std::unordered_map<std::uint32_t, std::int32_t> styles_;
    std::unordered_map<std::uint32_t, std::int32_t> showHideTypes_;
    std::unordered_map<std::uint32_t, std::int32_t> directions_;
    // Values are uint8 (1 to 5).
    std::unordered_map<std::uint32_t, std::int32_t> maskModes_;
};

} // namespace tvn::gui
