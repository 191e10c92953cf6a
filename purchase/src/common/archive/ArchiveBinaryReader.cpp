// A reader over one descriptor of the library's file layer.
#include "purchase/ArchiveBinaryReader.h"

#include "purchase/FileLayer.h"

namespace purchase {

BinaryReaderFile::~BinaryReaderFile()
{
    if (descriptor_ >= 0) {
        closeDescriptor(descriptor_);
    }
}

std::int64_t BinaryReaderFile::read(void* buffer, std::size_t count)
{
    return descriptor_ < 0 ? -1 : readDescriptor(descriptor_, buffer, count);
}

std::int64_t BinaryReaderFile::seek(std::int32_t offset, int origin)
{
    return descriptor_ < 0 ? -1 : seekDescriptor(descriptor_, offset, origin);
}

} // namespace purchase
