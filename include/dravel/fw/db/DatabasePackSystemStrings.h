#pragma once
// The engine's system string table ("dravel::dravelsysteminternalstring.epk",
// read from the data path's ".dravel/epk" folder): one text per message id,
// schema "id=qid::jp=lstr::". Stands in for the generated table type the
// menu API brings; the generated game tables (subsystem 9) have the same
// shape: a base T with the type's constants and accessors, a string row T_s
// and a typed row T_r.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dravel/fw/db/DatabasePack.h"
#include "orlet/OlQID.h"

namespace dravel::fw::db {

inline constexpr const char* kSystemStringTableName = "dravel::dravelsysteminternalstring.epk";

class SystemString {
public:
    // MD5 of "id=qid::jp=lstr::\n" (as mkepk prints it for that header).
    static constexpr std::array<std::uint8_t, 16> kHeaderDigest = {0x49, 0xf5, 0xff, 0x63, 0x5e, 0x0b, 0xe6, 0x35,
                                                                   0x3c, 0xbf, 0x9b, 0x26, 0x62, 0x89, 0x70, 0x45};
    static constexpr std::size_t kRowDataSize = 16 + 4;
    static constexpr std::size_t kIdBuckets = 16;
    static constexpr std::size_t kLabelBuckets = 16;
    static constexpr std::size_t kNumberBuckets = 16;

    virtual ~SystemString() = default;
    // The message id.
    virtual orlet::OlQID id() const = 0;
    // The message text; it is also the row's label.
    virtual std::string_view text() const = 0;
    std::string_view label() const { return text(); }
};

class SystemString_s final : public SystemString {
public:
    void set(std::string_view column, std::string text);

    orlet::OlQID id() const override;
    std::string_view text() const override;
    // The cell of a header text such as "jp=lstr"; empty when absent.
    std::string_view cell(std::string_view column) const;

private:
    std::vector<std::pair<std::string, std::string>> cells_;
};

class SystemString_r : public SystemString {
public:
    explicit SystemString_r(const IDatabasePackStringAllocator& strings) : strings_(&strings) {}

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }

    orlet::OlQID id() const override;
    std::string_view text() const override;

private:
    static constexpr std::size_t kTextOffset = 16;

    const IDatabasePackStringAllocator* strings_;
    std::uint8_t data_[kRowDataSize] = {};
};

using SystemStringPack = DatabasePack<SystemString, SystemString_s, SystemString_r>;

} // namespace dravel::fw::db
