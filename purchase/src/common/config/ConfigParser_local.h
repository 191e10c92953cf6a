#pragma once
// The line-by-line parser behind ConfigDocument::parse.
#include <cstddef>

#include "purchase/ConfigDocument.h"

namespace purchase {

class ConfigParser {
public:
    explicit ConfigParser(ConfigDocument& document) : document_(document) {}
    ConfigParser(const ConfigParser&) = delete;
    ConfigParser& operator=(const ConfigParser&) = delete;
    ~ConfigParser();

    // Parses `length` bytes of `text`, changing it in place.
    void run(char* text, std::size_t length);

private:
    enum class State { OutsideSection, InsideSection, Stopped };

    // A 'derived : base' header, applied once every line is read.
    struct Inheritance {
        Inheritance* next;
        char derived[ConfigDocument::kSectionNameLimit + 1];
        char base[ConfigDocument::kSectionNameLimit + 1];
    };

    void takeLine(const char* line, std::size_t length);
    void takeOutsideLine(char* line);
    void takeInsideLine(char* line);
    void takeEntryLine(char* line);
    void noteInheritance(const char* header);
    void applyInheritances();
    ConfigElement* currentSection();

    ConfigDocument& document_;
    State state_ = State::OutsideSection;
    Inheritance* firstInheritance_ = nullptr;
    Inheritance* lastInheritance_ = nullptr;
};

} // namespace purchase
