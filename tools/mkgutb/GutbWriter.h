#pragma once
// The binary layout form (.gutb) of an XML layout: one top-level element;
// texts that print back unchanged become numbers ("true"/"false", "%d" in the
// narrowest table, "%06X" colours), every other text a shared string;
// "xsi:type" is the only attribute the binary form holds. mkgutb writes files
// with it, the layout benchmark its in-memory images.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace mkgutb {

inline constexpr std::uint32_t kHeaderSize = 32;

class GutbWriter {
public:
    // False (with the reason on stderr) when the tree has no binary form.
    bool build(const tinyxml2::XMLElement* root);
    // `depth` copies of `level` nested in one another: each copy's last child
    // element, which must be empty (a "Children" slot), holds the next copy;
    // the deepest one's stays empty. Written without recursion over the
    // depth, so a chain far deeper than an XML parser accepts can be made.
    bool buildNested(const tinyxml2::XMLElement* level, std::uint32_t depth);

    std::string& image() { return out_; }
    // Width code of the root's child list.
    std::uint32_t rootWidth() const { return rootWidth_; }
    // Overwrites `width` bytes at `at`, little-endian, inside the image.
    void set(std::size_t at, std::uint32_t v, int width);

private:
    struct Number {
        std::uint32_t kind, width;
        bool isSigned;
        std::uint32_t index;
    };

    std::uint32_t size() const { return static_cast<std::uint32_t>(out_.size()); }
    void put(std::uint32_t v, int width);
    void pad();
    std::uint32_t string(const std::string& s);
    std::uint32_t number(int width, std::uint32_t value);
    // Value kind, width code, sign and table index of a text that prints
    // back unchanged as a number; nothing for other texts.
    std::optional<Number> asNumber(const char* text);
    bool write(const tinyxml2::XMLElement* e);
    // The string table, the number tables and the header after the elements.
    void finish();

    std::string out_;
    std::vector<std::string> strings_;
    std::map<std::string, std::uint32_t> stringNumbers_;
    std::vector<std::uint32_t> tables_[3];
    std::uint32_t count_ = 0;
    std::uint32_t rootWidth_ = 0;
};

} // namespace mkgutb
