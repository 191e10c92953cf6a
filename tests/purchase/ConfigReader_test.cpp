/*
 * Exercises the config parser on text, fixture files and paths on disk, then checks that its
 * documents take their memory from the process's pool and give it back. Many tests run a table:
 * each case is parsed into a Document, which owns the parsed result, and a lookup is compared with
 * the expected text. itemsOf and firstItem go below that lookup, into the hash buckets of a single
 * entry. The pool tests read the pool's stats first and compare them once the documents are gone,
 * so a document has to be released before the second reading.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TempDir.h"
#include "purchase/Client.h"
#include "purchase/ConfigObj.h"
#include "purchase/ConfigReader.h"

namespace {

using purchase::ConfigDocument;

// unique_ptr skips its deleter for a null pointer, so a failed parse or read never reaches
// releaseConfigFile. A parsed document has to go back through that function and not through
// delete, as its memory comes from the pool.
struct Release {
    void operator()(ConfigDocument* document) const { purchase::releaseConfigFile(document); }
};
using Document = std::unique_ptr<ConfigDocument, Release>;

// Several tests pass a temporary string that is gone before the first lookup, so a document must
// not point into the text it was parsed from.
Document parse(const std::string& text)
{
    return Document(purchase::createConfigFile(text.data(), text.size()));
}

// Building a std::string from a null pointer is undefined, so this leans on getConfigValue
// returning text for a miss and for a null document alike. ReadingAPathTellsWhatItFound calls it
// with null documents.
std::string value(const Document& document, const char* section, const char* key)
{
    return purchase::getConfigValue(document.get(), section, key);
}

// Walks the buckets from index 0 up and each chain from its head, so the items come in bucket
// order and not as written: `a,,b` gives b, a and then the empty item.
std::vector<std::string> itemsOf(const purchase::ConfigDetail& entry)
{
    std::vector<std::string> items;
    for (std::size_t index = 0; index < purchase::ConfigDetail::kValueBuckets; ++index) {
        for (auto* item = entry.valueBucket(index).head; item != nullptr; item = item->next) {
            items.emplace_back(item->text());
        }
    }
    return items;
}

// Gives the head of the lowest bucket that holds something, or null for an entry without items.
// For a value without a comma that is its single item, whatever bucket it went to. The pointer is
// good as long as the document lives.
const purchase::ConfigDetailString* firstItem(const purchase::ConfigDetail& entry)
{
    for (std::size_t index = 0; index < purchase::ConfigDetail::kValueBuckets; ++index) {
        if (entry.valueBucket(index).head != nullptr) {
            return entry.valueBucket(index).head;
        }
    }
    return nullptr;
}

// A document comes back even from text on which the parser gives up, such as a stray brace or an
// overlong name. What follows the stopping point is simply absent, so those cases show up as empty
// lookups and not as null documents.
TEST(ConfigReader, SyntaxTable)
{
    struct Case {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        // An empty string stands for a miss as well as for an empty value, as in the `flag` case;
        // this lookup cannot tell the two apart.
        const char* expected;
    };
    // One case keeps longName.c_str() as its section pointer, so the string has to outlive the
    // table. The limit lies between the two lengths: 127 characters are accepted, 128 end the
    // parse before the section that follows is read.
    const std::string longName(127, 'n');
    const std::string tooLongName(128, 'n');
    // A lookup returns one item, picked by bucket order and not by position: `a, b` gives b.
    // Carriage returns are settled before escapes. In `x\` CR CR LF the first CR goes and the
    // backslash then keeps the second, giving x and a CR. With a single CR the backslash ends up
    // last on its line and is dropped, giving x. In the literal "\x81}x" the hex escape ends at
    // the brace, which is no hex digit.
    const Case cases[] = {
        {"plain entry", "s {\n  a: 1\n}\n", "s", "a", "1"},
        {"last line without line feed", "s {\n  a: 1\n  b: 2", "s", "b", "2"},
        {"section left open at the end", "s {\na: 1\n", "s", "a", "1"},
        {"comment at the first byte", "#s {\nt {\na: 1\n}\n", "s", "a", ""},
        {"header with brackets", "[s] {\na: 1\n}\n", "s", "a", "1"},
        {"header without a brace", "s\na: 1\n", "s", "a", ""},
        {"escaped opening brace", "s \\{\na: 1\n}\n", "s", "a", ""},
        {"empty braces keep the section open", "s {}\na: 1\n}\n", "s", "a", "1"},
        {"closing brace ends the section", "s {\na: 1 }\nb: 2\n", "s", "a", "1"},
        {"entries after the close belong nowhere", "s {\na: 1 }\nb: 2\n", "s", "b", ""},
        {"blanks are removed", "s {\nmsg: hello world\t!\n}\n", "s", "msg", "helloworld!"},
        {"escaped blank stays", "s {\nmsg: hello\\ world\n}\n", "s", "msg", "hello world"},
        {"two backslashes give one", "s {\np: a\\\\b\n}\n", "s", "p", "a\\b"},
        {"trailing backslash is dropped", "s {\np: ab\\\n}\n", "s", "p", "ab"},
        {"escaped closing brace", "s {\na: x\\}y\n}\n", "s", "a", "x}y"},
        {"brace after a lead byte", "s {\na: \x81}x\n}\n", "s", "a", "\x81}x"},
        {"opening brace inside a section", "s {\na: {x\n}\n", "s", "a", "{x"},
        {"inline comment", "s {\nkey: value # note\n}\n", "s", "key", "value"},
        {"first colon splits", "s {\na: b:c\n}\n", "s", "a", "b:c"},
        {"blanks around the key", "s {\n  spaced key : v\n}\n", "s", "spacedkey", "v"},
        {"repeated key: last wins", "s {\nkey: 1\nkey: 2\n}\n", "s", "key", "2"},
        {"section written twice merges", "s {\na: 1\n}\ns {\nb: 2\n}\n", "s", "a", "1"},
        {"section written twice merges (2)", "s {\na: 1\n}\ns {\nb: 2\n}\n", "s", "b", "2"},
        {"lowest bucket wins", "s {\nkey: a, b\n}\n", "s", "key", "b"},
        {"earliest in one bucket wins", "s {\nkey: v3, v2\n}\n", "s", "key", "v3"},
        {"empty item first in bucket order", "s {\nkey: x,\n}\n", "s", "key", ""},
        {"network item first", "s {\nkey: 1, 10.0.0.0/8\n}\n", "s", "key", "10.0.0.0/8"},
        {"key without colon", "s {\nflag\n}\n", "s", "flag", ""},
        {"stray brace stops the parse", "}\ns {\na: 1\n}\n", "s", "a", ""},
        {"127-character section name", longName + " {\na: 1\n}\n", longName.c_str(), "a", "1"},
        {"128-character section name stops", tooLongName + " {\na: 1\n}\ns {\nb: 2\n}\n", "s", "b", ""},
        {"CR LF line ends", "s {\r\na: 1\r\n}\r\n", "s", "a", "1"},
        {"only the first of two CRs goes", "s {\na: x\\\r\r\n}\n", "s", "a", "x\r"},
        {"a lone CR goes before the escape", "s {\na: x\\\r\n}\n", "s", "a", "x"},
        {"a CR as the last byte stays", "s {\na: x\\\r", "s", "a", "x\r"},
        {"inheritance", "base {\na: 1\nb: 2\n}\nchild : base {\nb: 3\n}\n", "child", "a", "1"},
        {"inheritance overrides", "base {\na: 1\nb: 2\n}\nchild:base{\nb: 3\n}\n", "child", "b", "3"},
        {"base keeps its own", "base {\na: 1\nb: 2\n}\nchild : base {\nb: 3\n}\n", "base", "b", "2"},
        {"inheritance without a body", "base {\na: 1\n}\nchild : base {\n", "child", "a", "1"},
        {"stop skips inheritance", "base {\na: 1\n}\nchild : base {\n}\n}\n", "child", "a", ""},
        {"missing section", "s {\na: 1\n}\n", "t", "a", ""},
        {"missing key", "s {\na: 1\n}\n", "s", "b", ""},
    };
    // ASSERT leaves the test at a null document, while EXPECT carries on, so one run names each
    // case with a wrong value.
    for (const Case& c : cases) {
        const Document document = parse(c.text);
        ASSERT_NE(document, nullptr) << c.what;
        EXPECT_EQ(value(document, c.section, c.key), c.expected) << c.what;
    }
}

TEST(ConfigReader, LookupsNeverGiveNull)
{
    const Document document = parse("s {\na: 1\n}\n");
    // The null document stands for a failed parse: callers may look values up without checking the
    // document first.
    const ConfigDocument* documents[] = {nullptr, document.get()};
    for (const ConfigDocument* which : documents) {
        const char* text = purchase::getConfigValue(which, "missing", "a");
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    }
    // Empty text parses into a document without sections. It is no failure, so a null result keeps
    // its meaning.
    const Document empty = parse("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(purchase::getConfigValue(empty.get(), "s", "a"), "");
}

TEST(ConfigReader, ValuesSplitIntoItemsAtEveryComma)
{
    struct Case {
        const char* line;
        std::vector<std::string> items; // in bucket order
    };
    // `k: a,,b` is cut at both commas into a, an empty item and b, and bucket order then puts b
    // first. A key with nothing after the colon still gets one empty item. The comment is cut off
    // before the split, so `c, d` behind the # add no items.
    const Case cases[] = {
        {"k: a,,b", {"b", "a", ""}},
        {"k: a,", {"a", ""}},
        {"k:", {""}},
        {"k: a, b # c, d", {"b", "a"}},
    };
    for (const Case& c : cases) {
        const Document document = parse(std::string("s {\n") + c.line + "\n}\n");
        // Unlike getConfigValue, findElement and findDetail return null on a miss, so both results
        // are checked before use.
        const purchase::ConfigElement* section = document->findElement("s");
        ASSERT_NE(section, nullptr) << c.line;
        const purchase::ConfigDetail* entry = section->findDetail("k");
        ASSERT_NE(entry, nullptr) << c.line;
        EXPECT_EQ(itemsOf(*entry), c.items) << c.line;
    }
}

TEST(ConfigReader, WhichLinesMakeASectionExist)
{
    struct Case {
        const char* text;
        bool exists;
    };
    // A header alone does not create its section. It takes a line of the body, and a blank line or
    // the closing brace is enough, but a comment line is not: `# note` with nothing after it
    // leaves the section missing.
    const Case cases[] = {
        {"s {\n  # note\n}\n", true}, {"s {\n# note\n", false}, {"s {\n\n", true},
        {"s {\n}\n", true},           {"s {\n", false},         {"s {", false},
    };
    for (const Case& c : cases) {
        const Document document = parse(c.text);
        EXPECT_EQ(document->findElement("s") != nullptr, c.exists) << c.text;
    }
}

// Inheriting copies entries while the headers are worked through; it is not a link followed at
// lookup time. Reordering sections in the fixture therefore changes results: what a base gains
// after an heir has copied from it does not reach that heir.
TEST(ConfigReader, InheritanceFollowsHeaderOrder)
{
    const Document document = parse(dravel::test::readFixture("config/inherit_chain.config"));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"z", "a", "1"},
        {"z", "b", "2"},
        {"z", "c", "3"},
        {"y", "a", "1"},
        // w was copied from v before v had inherited from x.
        {"w", "d", "4"},
        {"w", "e", "5"},
        {"w", "a", ""},
        {"v", "a", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value(document, c.section, c.key), c.expected) << c.section << "." << c.key;
    }
}

TEST(ConfigReader, NetworkItemsCompareAsPrefixes)
{
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    };
    const Case cases[] = {
        {"10.0.0.0/8", "10.1.2.3", true},
        {"10.0.0.0/8", "11.1.2.3", false},
        {"192.168.1.0/24", "192.168.1.77", true},
        {"192.168.1.0/24", "192.168.2.1", false},
        {"192.168.0.0/16", "192.168.1.0/24", true},
        {"1.2.3.4/0", "1.2.3.5", false}, // a zero length means all 32 bits
        {"1.2.3.4/", "1.2.3.4", true},
        {"1.2.3.0/99", "1.2.3.1", false}, // capped at 32
        {"abc", "abc", true},
        {"1.2.3", "1.2.3", true},
        {"1.2.3", "1.2.4", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        // Neither side contains a comma, so each entry holds one item and firstItem returns
        // exactly the text under test.
        const Document document = parse(std::string("s {\nl: ") + c.left + "\nr: " + c.right + "\n}\n");
        const purchase::ConfigElement* section = document->findElement("s");
        ASSERT_NE(section, nullptr);
        const auto* left = section->findDetail("l");
        const auto* right = section->findDetail("r");
        ASSERT_TRUE(left && right);
        const purchase::ConfigDetailString* leftItem = firstItem(*left);
        const purchase::ConfigDetailString* rightItem = firstItem(*right);
        ASSERT_TRUE(leftItem && rightItem);
        EXPECT_EQ(leftItem->equals(*rightItem), c.equal) << c.left << " vs " << c.right;
        // Equality has to hold in both directions, although the two sides may carry different
        // prefix lengths.
        EXPECT_EQ(rightItem->equals(*leftItem), c.equal) << c.right << " vs " << c.left;
    }

    struct Flag {
        const char* text;
        bool network;
    };
    // A network item needs exactly four numeric parts, with an optional prefix length. Three or
    // five parts, letters or a port make it plain text.
    const Flag flags[] = {{"1.2.3.4", true},    {"10.0.0.0/8", true}, {"1.2.3", false},
                          {"1.2.3.4.5", false}, {"a.b.c.d", false},   {"1.2.3.4:80", false}};
    for (const Flag& f : flags) {
        const Document document = parse(std::string("s {\nk: ") + f.text + "\n}\n");
        const purchase::ConfigDetailString* item = firstItem(*document->findElement("s")->findDetail("k"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isNetwork(), f.network) << f.text;
        EXPECT_EQ(item->hash() == 0, f.network) << f.text;
    }
}

// Runs the same lookups through readConfigFile, so the file's bytes, with their CR LF ends or
// missing last line feed, reach the parser as they are on disk.
TEST(ConfigReader, FixtureFiles)
{
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"inherit.config", "child", "a", "1"},
        {"inherit.config", "child", "b", "3"},
        {"inherit.config", "base", "b", "2"},
        {"crlf.config", "window", "width", "1280"},
        {"crlf.config", "window", "title", "first run"},
        {"no_final_newline.config", "server", "host", "example.invalid"},
        {"no_final_newline.config", "server", "port", "8080"},
        {"escapes.config", "text", "greeting", "hello world"},
        {"escapes.config", "text", "closing", "a}b"},
        {"escapes.config", "text", "backslash", "c\\d"},
        {"escapes.config", "text", "spaced", "xyz"},
        {"escapes.config", "text", "ratio", "1:2"},
        {"network.config", "access", "allow", "10.0.0.0/8"},
        {"network.config", "access", "deny", "172.16.0.1"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("config/") + c.file;
        const Document document(purchase::readConfigFile(dravel::test::fixturePath(name).c_str()));
        ASSERT_NE(document, nullptr) << name;
        EXPECT_EQ(value(document, c.section, c.key), c.expected) << name << " " << c.section << "." << c.key;
    }
}

// The status tells apart what a null document alone cannot: a path that is no regular file and one
// that cannot be read. An empty file counts as loaded.
TEST(ConfigReader, ReadingAPathTellsWhatItFound)
{
    using Status = purchase::ConfigFileStatus;
    dravel::test::TempDir temp;
    temp.write("plain.config", "s {\nk: v\n}\n");
    temp.write("empty.config", "");
    // A directory reports the largest 64-bit size on ext4.
    std::filesystem::create_directory(temp.path() / "folder.config");
    struct Case {
        const char* file;
        Status status;
        const char* value;
    };
    const Case cases[] = {
        {"plain.config", Status::Loaded, "v"},
        {"empty.config", Status::Loaded, ""},
        {"folder.config", Status::NotRegularFile, ""},
        {"missing.config", Status::CannotRead, ""},
    };
    purchase::MemoryPool& pool = purchase::MemoryPool::instance();
    const purchase::MemoryPool::Stats before = pool.stats();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts from a status the case does not expect, so a call that leaves it untouched fails
        // the check.
        Status status = c.status == Status::Loaded ? Status::CannotRead : Status::Loaded;
        const Document document(purchase::readConfigFile(temp.file(c.file).c_str(), &status));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(document != nullptr, c.status == Status::Loaded);
        EXPECT_EQ(value(document, "s", "k"), c.value);
    }
    // Each document is released at the end of its loop pass, so a difference here means that a
    // read, successful or not, kept pool memory.
    EXPECT_EQ(pool.stats().freePayloadBytes, before.freePayloadBytes);
}

TEST(ConfigReader, CarriageReturnsGoInOnePass)
{
    // Of each pair of CRs the first goes and the second stays, to be dropped
    // as a blank. Moving the rest of the text forward for each CR took
    // seconds on a text of this size.
    constexpr std::size_t kPairs = 120000;
    // The 240000 CRs form whole pairs, which leaves the closing backslash, CR, CR to be handled by
    // themselves. There the first CR goes and the backslash protects the second from being dropped
    // as a blank, hence the expected v and CR.
    const std::string text = "s {\nk: v" + std::string(2 * kPairs, '\r') + "\\\r\r\n}\n";
    const auto start = std::chrono::steady_clock::now();
    const Document document = parse(text);
    // Taken before the lookup, so the time covers the parse alone. It is wall time, and a heavily
    // loaded machine counts against the limit.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(value(document, "s", "k"), "v\r");
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
}

TEST(ConfigReader, DocumentsLiveInThePoolAndReturnAllOfIt)
{
    purchase::MemoryPool& pool = purchase::MemoryPool::instance();
    const purchase::MemoryPool::Stats before = pool.stats();
    {
        // The inner scope releases the document before the stats are read again.
        const Document document = parse(dravel::test::readFixture("config/inherit_chain.config"));
        ASSERT_NE(document, nullptr);
        EXPECT_LT(pool.stats().freePayloadBytes, before.freePayloadBytes);
    }
    EXPECT_EQ(pool.stats().freePayloadBytes, before.freePayloadBytes);
    // Equal bytes alone could hide fragmentation. The same number of free blocks shows that the
    // returned memory has merged with its neighbours again.
    EXPECT_EQ(pool.stats().freeBlocks, before.freeBlocks);
}

// Fails the parse at two depths: first with nothing free at all, then with room for one small
// block. After the pool is filled the test uses EXPECT alone, because an ASSERT would return
// without giving the taken blocks back and later tests share this pool.
TEST(ConfigReader, FullPoolGivesNullAndReturnsWhatItTook)
{
    purchase::MemoryPool& pool = purchase::MemoryPool::instance();
    const purchase::MemoryPool::Stats before = pool.stats();
    // Room for the text copy (payload 32) but not for the document.
    void* reserve = pool.allocate(16);
    ASSERT_NE(reserve, nullptr);
    std::vector<void*> taken;
    // Drains each size before halving it, from 65536 down to 1. Large blocks go first, and the
    // small sizes then take the remains that no larger request fits.
    for (std::int64_t size = 1 << 16; size >= 1; size /= 2) {
        while (void* block = pool.allocate(size)) {
            taken.push_back(block);
        }
    }
    const std::string text = "s {\na: 1\n}\n";
    EXPECT_EQ(purchase::createConfigFile(text.data(), text.size()), nullptr);
    // Opens a gap of 32 bytes. The text is 11 bytes long, so its copy fits, and the next parse
    // gets one step further before it fails.
    purchase::poolFree(reserve);
    EXPECT_EQ(pool.stats().freePayloadBytes, 32u);
    EXPECT_EQ(purchase::createConfigFile(text.data(), text.size()), nullptr);
    // Still 32: the failed parse has given back the text copy it had already made.
    EXPECT_EQ(pool.stats().freePayloadBytes, 32u);

    for (void* block : taken) {
        purchase::poolFree(block);
    }
    EXPECT_EQ(pool.stats().freePayloadBytes, before.freePayloadBytes);
    EXPECT_EQ(pool.stats().freeBlocks, before.freeBlocks);
}

// Checks shared ownership through the log: creating and releasing a document each write two lines,
// so the number of lines tells whether the release has happened.
TEST(ConfigObj, SharedDocumentParsesEveryByteAndIsReleasedByTheLastOwner)
{
    std::vector<std::string> lines;
    purchase::Client& client = purchase::Client::instance();
    // The sink refers to the local `lines` while the client outlives this test, so it has to be
    // cleared before the function ends.
    client.setLogSink([&lines](const char* text) { lines.emplace_back(text); });
    purchase::MemoryPool& pool = purchase::MemoryPool::instance();
    const purchase::MemoryPool::Stats before = pool.stats();
    {
        // The value after the zero byte is read: the text's length counts, not its first zero.
        const char raw[] = "s {\n  a: 1\n}\0\nt {\n  b: 2\n}\n";
        // sizeof counts the terminator the compiler adds, hence the minus one. The constructor
        // that takes a length is needed, as the one for a plain pointer would stop at the zero
        // byte and lose section t.
        const std::string text(raw, sizeof(raw) - 1);
        std::shared_ptr<dravel::fw::frame::ConfigObj> first = dravel::fw::frame::ConfigObj::create(text);
        ASSERT_NE(first->document(), nullptr);
        EXPECT_STREQ(purchase::getConfigValue(first->document(), "s", "a"), "1");
        EXPECT_STREQ(purchase::getConfigValue(first->document(), "t", "b"), "2");
        const std::shared_ptr<dravel::fw::frame::ConfigObj> second = first;
        first.reset();
        // The two lines are from the creation. The release adds its own when `second` goes at the
        // end of the block.
        EXPECT_EQ(lines.size(), 2u) << "released while an owner remains";
        EXPECT_STREQ(purchase::getConfigValue(second->document(), "s", "a"), "1");
    }
    // Cleared after the block and not inside it, so that the release lines are still recorded.
    client.setLogSink(nullptr);
    const std::vector<std::string> expected{"purchase::createConfigFile \n", "purchase::createConfigFile done\n",
                                            "purchase::releaseConfigFile \n", "purchase::releaseConfigFile done\n"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(pool.stats().freePayloadBytes, before.freePayloadBytes);
    EXPECT_EQ(pool.stats().freeBlocks, before.freeBlocks);
}

} // namespace
