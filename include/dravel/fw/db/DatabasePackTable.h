#pragma once
// One loaded generation of a table: its rows, their three indexes and its
// string store. A table is built whole by DatabasePackTable::build and never
// changed afterwards (only its string records open on first read), so any
// number of threads may read it while a newer generation is being built.
//
// What a table type provides (generated from the table's schema):
//   T    base of both row classes, with
//        static constexpr std::array<std::uint8_t, 16> kHeaderDigest
//            MD5 of the header line the type was generated from, line feed
//            included; a file with exactly that header gets typed rows
//        static constexpr std::size_t kRowDataSize   bytes of typed data
//        static constexpr std::size_t kIdBuckets, kLabelBuckets, kNumberBuckets
//            (powers of two)
//   T_s  string row: default-constructed empty; set(column header text, cell
//        text); label() and id()
//   T_r  typed row: constructed with the table's IDatabasePackStringAllocator;
//        data() (kRowDataSize bytes where the packed fields start); label()
//        and id() (the key without its mask, DatabasePackBase::unmaskKey)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/db/DatabasePackIndex.h"
#include "dravel/fw/db/DatabasePackStringStore.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::fw::db {

template <class T, class T_s, class T_r>
class DatabasePackTable {
    static_assert(std::is_base_of_v<T, T_s> && std::is_base_of_v<T, T_r>, "both row classes derive from T");
    static_assert(T::kRowDataSize >= 16, "a typed row holds at least its 16-byte key");

public:
    // A typed row completed with the digest of its data and the data length.
    struct TRExt : T_r {
        explicit TRExt(const IDatabasePackStringAllocator& strings) : T_r(strings) {}

        MD5::Digest digest{};
        std::uint32_t dataLength = 0;

        bool intact() const { return MD5::digest(this->data(), dataLength) == digest; }
    };

    // A label node reads its key from the row when a lookup compares it, so a
    // label's text stays sealed until a lookup with its hash comes.
    struct RowLabel {
        const T* row = nullptr;

        friend bool operator==(const RowLabel& label, std::string_view text) { return label.row->label() == text; }
    };

    using IdRef = KeyedNode<orlet::OlQID, T>;
    using LabelRef = KeyedNode<RowLabel, T>;
    using NumberRef = KeyedNode<std::int32_t, T>;

    DatabasePackTable() = default;
    DatabasePackTable(const DatabasePackTable&) = delete;
    DatabasePackTable& operator=(const DatabasePackTable&) = delete;

    // Parses an unsealed epk text. A text without the "DAT" mark gives an
    // empty table.
    void build(const char* text, std::size_t length)
    {
        const DatabasePackLayout layout = scanDatabasePackText(text, length);
        if (!layout.marked || layout.lineCount == 0) {
            return;
        }
        typedRows_ = layout.headerDigest == T::kHeaderDigest;
        const std::size_t rowLines = layout.lineCount - 1;
        if (typedRows_) {
            typedSlots_.reserve(rowLines);
        } else {
            stringSlots_.reserve(rowLines);
        }
        rows_.reserve(rowLines);

        strings_.beginBuild();
        std::vector<std::string_view> header;
        splitDatabasePackCells(layout.header.substr(0, kMaxLineLength), header);
        if (header.size() > kMaxColumns) {
            DRAVEL_ASSERT_MSG(false, "column < (int)OL_NUMBEROF(columnname)");
            header.resize(kMaxColumns);
        }
        std::vector<int> types;
        types.reserve(header.size());
        std::size_t textColumns = 0;
        for (std::string_view cell : header) {
            types.push_back(DatabasePackBase::parseColumnType(cell));
            textColumns += types.back() == kColumnString || types.back() == kColumnLocalizedString ? 1 : 0;
        }
        if (typedRows_) {
            strings_.reserve(rowLines * textColumns);
        }
        forEachDatabasePackRow(text, length, [&](const std::vector<std::string_view>& cells) {
            const std::size_t used = std::min(cells.size(), header.size());
            if (typedRows_) {
                addTypedRow(cells, used, types);
            } else {
                addStringRow(cells, used, header);
            }
        });
        strings_.endBuild();
    }

    bool typedRows() const { return typedRows_; }
    // The listed rows (those with a key) in file order.
    const std::vector<const T*>& rows() const { return rows_; }
    // Rows in the indexes.
    std::size_t countRows() const { return idIndex_.count(); }
    const DatabasePackStringStore& stringStore() const { return strings_; }

    const T* findById(const orlet::OlQID& id) const { return rowOf(idIndex_.find(hashId(id), id)); }
    const T* findByLabel(std::string_view label) const { return rowOf(labelIndex_.find(hashLabel(label), label)); }
    const T* findByNumber(std::int32_t number) const { return rowOf(numberIndex_.find(hashNumber(number), number)); }

    // True when the listed typed row `index` still matches its digest.
    bool rowIntact(std::size_t index) const { return listedTyped_[index]->intact(); }

private:
    template <class Row>
    struct Slot {
        template <class... Arguments>
        explicit Slot(Arguments&&... arguments) : row(std::forward<Arguments>(arguments)...)
        {
        }

        IdRef id;
        LabelRef label;
        NumberRef number;
        Row row;
    };

    template <class Node>
    static const T* rowOf(const Node* node)
    {
        return node == nullptr ? nullptr : node->row;
    }

    void addTypedRow(const std::vector<std::string_view>& cells, std::size_t used, const std::vector<int>& types)
    {
        Slot<TRExt>& slot = typedSlots_.emplace_back(strings_);
        std::uint8_t* const data = slot.row.data();
        const std::uint8_t* const end = data + T::kRowDataSize;
        std::uint8_t* position = data;
        for (std::size_t column = 0; column < used; ++column) {
            std::uint8_t* next = DatabasePackBase::parseCell(types[column], position, end, cells[column], strings_);
            if (next == nullptr) {
                break; // the row's data is full: the rest is cut
            }
            position = next;
        }
        slot.row.dataLength = std::uint32_t(position - data);
        DatabasePackBase::maskKey(data);
        slot.row.digest = MD5::digest(data, slot.row.dataLength);
        if (index(slot, cells)) {
            listedTyped_.push_back(&slot.row);
        }
    }

    void addStringRow(const std::vector<std::string_view>& cells, std::size_t used,
                      const std::vector<std::string_view>& header)
    {
        Slot<T_s>& slot = stringSlots_.emplace_back();
        for (std::size_t column = 0; column < used; ++column) {
            slot.row.set(header[column], cellText(cells[column]));
        }
        index(slot, cells);
    }

    // Indexes and lists a row whose key is not empty.
    template <class Row>
    bool index(Slot<Row>& slot, const std::vector<std::string_view>& cells)
    {
        if (cells.empty() || cells.front().empty()) {
            return false;
        }
        const T& row = slot.row;
        slot.id.key = row.id();
        slot.id.hash = hashId(slot.id.key);
        slot.label.key.row = &row;
        slot.label.hash = hashLabel(row.label());
        slot.number.key = parseDecimal(cells.front());
        slot.number.hash = hashNumber(slot.number.key);
        slot.id.row = slot.label.row = slot.number.row = &row;
        idIndex_.append(slot.id);
        labelIndex_.append(slot.label);
        numberIndex_.append(slot.number);
        rows_.push_back(&row);
        return true;
    }

    DatabasePackStringStore strings_;
    bool typedRows_ = false;
    // Reserved for every row line up front, so node and row addresses stay put.
    std::vector<Slot<TRExt>> typedSlots_;
    std::vector<Slot<T_s>> stringSlots_;
    std::vector<const T*> rows_;
    std::vector<const TRExt*> listedTyped_;
    HashIndex<IdRef> idIndex_{T::kIdBuckets};
    HashIndex<LabelRef> labelIndex_{T::kLabelBuckets};
    HashIndex<NumberRef> numberIndex_{T::kNumberBuckets};
};

} // namespace dravel::fw::db
