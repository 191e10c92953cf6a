#pragma once
// A layout document: a ".gut"/".xml" (XML) or ".gutb" (binary) file flattened
// into one array of entries in pre-order. Navigation is index arithmetic over
// stored distances; names and texts are compared by their CRC-32 keys, so the
// readers never see which form a file had.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "orlet/OlQID.h"
#include "tvn/gui/Matrix4.h"

namespace tinyxml2 {
class XMLAttribute;
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace tvn::gui {

// A colour read from hexadecimal text: the value's low, middle and high byte.
using GutColorBytes = std::array<std::uint8_t, 3>;
using GutIntPair = std::array<std::int32_t, 2>;
using GutShortRect = std::array<std::int16_t, 4>;

enum class GutEnumTable;
class GutBinaryContext;
class GutBinaryNode;
class GutDocument;

// One cell of an element's attribute list. A binary element has at most one:
// its "xsi:type".
class GutAttribute {
public:
    const char* getName() const;
    const char* getValue() const;
    const GutAttribute* getNext() const { return next_; }

private:
    friend class GutDocument;

    const tinyxml2::XMLAttribute* xml_ = nullptr;
    const char* typeString_ = nullptr;
    const GutAttribute* next_ = nullptr;
    std::int32_t kind_ = 0;
};

class GutElement {
public:
    GutElement();
    ~GutElement();
    GutElement(const GutElement&) = delete;
    GutElement& operator=(const GutElement&) = delete;

    const char* getName() const;
    const char* getText() const;
    const GutElement* getFirstChild() const { return firstChildDistance_ != 0 ? this + firstChildDistance_ : nullptr; }
    const GutElement* getNextSibling() const { return siblingDistance_ != 0 ? this + siblingDistance_ : nullptr; }
    const GutElement* findChild(std::uint32_t key) const;
    const GutElement* findNextSibling(std::uint32_t key) const;
    // Null for a binary element.
    const tinyxml2::XMLElement* getXmlElement() const { return kind_ == 1 ? xml_ : nullptr; }
    const GutAttribute* getAttributes() const { return attributes_.get(); }

    std::uint32_t getNameKey() const { return nameKey_; }
    std::uint32_t getValueKey() const { return valueKey_; }
    std::uint32_t getSiblingDistance() const { return siblingDistance_; }
    std::uint8_t getFirstChildDistance() const { return firstChildDistance_; }
    // 1 XML, 2 binary, 0 an entry the file did not fill.
    std::int32_t getKind() const { return kind_; }

    // Typed readers. They read the same value from both forms: an XML
    // element's text, a binary element's string or number. A default is
    // returned when there is no value (or, for the vocabulary readers, when
    // the word is not in its table).
    const char* getString() const;
    std::int32_t getInt(std::int32_t defaultValue) const;
    float getFloat(float defaultValue) const;
    // True only for the exact word "true" (or a binary number 1); an XML
    // element without text is false whatever the default.
    bool getBool(bool defaultValue) const;
    // Up to six hexadecimal digits, no "#" prefix; "0" and longer texts give 0.
    GutColorBytes getColor(const GutColorBytes& defaultValue) const;
    orlet::OlQID getQID(bool hashLongNames, const orlet::OlQID& defaultId) const;
    std::int32_t getAnchor(std::int32_t defaultValue) const;
    std::int32_t getEasing(std::int32_t defaultValue) const;
    std::int32_t getInputBits(std::int32_t defaultValue) const;
    std::int32_t getInputCode(std::int32_t defaultValue) const;
    std::int32_t getShowHideStyle(std::int32_t defaultValue) const;
    std::int32_t getTransitionType(std::int32_t defaultValue) const;
    std::int32_t getDirection(std::int32_t defaultValue) const;
    // 0 for a word not in the table.
    std::uint8_t getMaskMode() const;
    bool isHorizontal(bool defaultValue) const;
    bool matchesFlagWord() const;

    // Readers of the first children in order, whatever their names; a
    // missing child leaves its component 0.
    Vector4 getVector2() const; // (x, y, 0, 1)
    Vector4 getVector3() const; // (x, y, z, 1)
    Vector4 getPoint() const;   // integers as floats: (x, y, 0, 1)
    Vector4 getIntSize() const; // integers as floats: (w, h, 1, 1)
    GutIntPair getIntPair() const;
    GutShortRect getShortRect() const;

private:
    friend class GutDocument;

    std::int32_t readTable(GutEnumTable table, std::int32_t defaultValue) const;

    const tinyxml2::XMLElement* xml_ = nullptr;
    // Nodes live in the document's binary context.
    const GutBinaryNode* binary_ = nullptr;
    // The cells of one element are allocated together, in document order.
    std::unique_ptr<GutAttribute[]> attributes_;
    std::uint32_t siblingDistance_ = 0;
    std::uint8_t firstChildDistance_ = 0;
    std::int32_t kind_ = 0;
    std::uint32_t nameKey_ = 0;
    std::uint32_t valueKey_ = 0;
};

class GutDocument {
public:
    // Load results, numbered as tinyxml2's errors; an XML parse error passes
    // tinyxml2's own code through.
    static constexpr int kSuccess = 0;
    static constexpr int kFileNotFound = 3;
    static constexpr int kFileReadError = 5;
    static constexpr int kEmptyDocument = 15;
    // Past tinyxml2's codes: the file holds more than kMaxEntries elements.
    static constexpr int kTooManyEntries = 64;
    // The most elements one layout may hold: the game's largest layouts hold
    // a few thousand, and what is built from one grows with it. A file of
    // more is refused with an error, an XML one before it is parsed.
    static constexpr std::uint32_t kMaxEntries = std::uint32_t{1} << 17;
    // Paths are handled in a buffer of this size; a longer one is refused.
    static constexpr std::size_t kPathBufferSize = 512;

    GutDocument();
    ~GutDocument();
    GutDocument(const GutDocument&) = delete;
    GutDocument& operator=(const GutDocument&) = delete;

    // With useExtension the named file is read by its extension when it
    // exists; otherwise base + ".gut" is tried before base + ".gutb".
    int load(const char* path, bool useExtension);
    void destroy();

    const GutElement* findRoot(std::uint32_t key) const;
    const GutElement* getFirstEntry() const { return entryCount_ != 0 ? entries_.get() : nullptr; }
    // 0 nothing loaded, 1 XML, 2 binary.
    std::int32_t getKind() const { return kind_; }

private:
    int loadXml(const char* path);
    int loadBinary(const char* path);
    std::uint32_t flattenXml(const tinyxml2::XMLElement* first, std::uint32_t index);

    std::unique_ptr<tinyxml2::XMLDocument> xml_;
    std::unique_ptr<GutBinaryContext> binary_;
    std::unique_ptr<GutElement[]> entries_;
    std::uint32_t entryCount_ = 0;
    std::int32_t kind_ = 0;
};

// The key every layout name and text is compared by: zlib's CRC-32 of the
// text; null and the empty text give 0.
std::uint32_t gutKey(const char* text);

// The path without an exact trailing ".gut", ".gutb" or ".xml", so that a
// layout named with or without its extension is one file.
std::string_view gutStripExtension(std::string_view path);

} // namespace tvn::gui
