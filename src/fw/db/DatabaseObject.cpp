// The object base: records, the factory and the record parser.
#include "dravel/fw/db/DatabaseObject.h"

#include <cstring>

#include "dravel/fw/util/BigEndian.h"

namespace dravel::fw::db {

std::size_t DatabaseObject::recordLength() const
{
    // The header, the name with its NUL, then the data: a record named "abc" with 8 data bytes
    // takes the header plus 3 + 1 + 8. writeRecord() fills exactly this layout, so the two have to
    // change together.
    return kRecordHeaderSize + name_.size() + 1 + std::size_t(getSize());
}

void DatabaseObject::writeRecord(std::uint8_t* destination) const
{
    // The destination must have room for recordLength() bytes. Type, version and data size each
    // take an 8-byte field.
    be::putSigned32As64(destination, getType());
    be::putSigned32As64(destination + 8, getVersion());
    be::putSigned32As64(destination + 16, getSize());
    std::uint8_t* name = destination + kRecordHeaderSize;
    std::memcpy(name, name_.data(), name_.size());
    name[name_.size()] = 0;
    write(name + name_.size() + 1);
}

DatabaseObject* DatabaseObject::create(std::int32_t type, const DatabaseObject* source)
{
    // A source of another type is ignored and gives a fresh object; this test is also what makes
    // the casts below valid. Only the value is copied, so the caller sets the name.
    const bool copy = source != nullptr && source->getType() == type;
    switch (type) {
    case kInteger: {
        auto* object = new DatabaseObjectInteger;
        if (copy) object->setValue(static_cast<const DatabaseObjectInteger*>(source)->value());
        return object;
    }
    case kString: {
        auto* object = new DatabaseObjectString;
        if (copy) object->setText(static_cast<const DatabaseObjectString*>(source)->text());
        return object;
    }
    case kThumbnail: {
        auto* object = new DatabaseObjectThumbnail;
        if (copy) object->setInfo(static_cast<const DatabaseObjectThumbnail*>(source)->info());
        return object;
    }
    case kRawPixel: {
        auto* object = new DatabaseObjectRawPixel;
        if (copy) {
            std::memcpy(object->words(), static_cast<const DatabaseObjectRawPixel*>(source)->words(),
                        DatabaseObjectRawPixel::kByteSize);
        }
        return object;
    }
    default:
        return nullptr;
    }
}

std::unique_ptr<DatabaseObject> DatabaseObject::parseRecord(const std::uint8_t* record, std::size_t available,
                                                            std::size_t& recordLength)
{
    // Stays 0 when a record is refused before its length is known. Later refusals leave the length
    // set, and it may then exceed `available`.
    recordLength = 0;
    if (available < kRecordHeaderSize + 1) return nullptr;
    const std::int32_t type = be::low32(record);
    const std::int32_t version = be::low32(record + 8);
    const std::int32_t dataSize = be::low32(record + 16);
    const auto* name = record + kRecordHeaderSize;
    // The search ends with the available bytes, so a name without a terminator is refused and not
    // read past the end.
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(name, 0, available - kRecordHeaderSize));
    if (nul == nullptr || dataSize < 0) return nullptr;
    const std::size_t nameLength = std::size_t(nul - name);
    // dataSize is not negative here, so its conversion cannot turn into a huge length.
    recordLength = kRecordHeaderSize + nameLength + 1 + std::size_t(dataSize);
    if (recordLength > available) return nullptr;

    std::unique_ptr<DatabaseObject> object(create(type));
    // An unknown type and a version other than the object's own are both refused; nothing is
    // converted.
    if (!object || object->getVersion() != version) return nullptr;
    // The object gets exactly its own data bytes and so cannot read into the next record.
    if (!object->read(nul + 1, std::size_t(dataSize))) return nullptr;
    object->setName(std::string(reinterpret_cast<const char*>(name), nameLength));
    return object;
}

} // namespace dravel::fw::db
