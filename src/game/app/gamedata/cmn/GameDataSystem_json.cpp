// The JSON form of the system progress: one object; maps of text keys as
// arrays of one-member objects in key order, the game flags and the latest
// voices as objects, bit words as signed integers. The read and chosen marks
// and the snapshots, nearly all of a large record, are read straight from
// the text into the record (SystemRecordReader); the other members through a
// tree of their own.
#include "game/app/gamedata/cmn/GameDataSystem.h"

#include <array>
#include <string>
#include <string_view>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/cmn/SystemRecordReader.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::gamedata::cmn {

namespace {

// Adds `value` under `key`, or nothing when jansson refuses one of them (a
// text that is not valid UTF-8): one unwritable entry must not lose the
// whole record.
void setMember(json_t* object, const std::string& key, json_t* value)
{
    if (value != nullptr) {
        json_object_set_new(object, key.c_str(), value);
    }
}

template <class Map, class MakeValue>
json_t* oneMemberObjects(const Map& map, MakeValue makeValue)
{
    json_t* array = json_array();
    for (const auto& [key, value] : map) {
        json_t* element = json_object();
        setMember(element, key, makeValue(value));
        if (json_object_size(element) == 1) {
            json_array_append_new(array, element);
        } else {
            json_decref(element);
        }
    }
    return array;
}

template <std::size_t N>
json_t* wordArray(const std::array<std::uint64_t, N>& words)
{
    json_t* array = json_array();
    for (const std::uint64_t word : words) {
        json_array_append_new(array, json_integer(static_cast<json_int_t>(word)));
    }
    return array;
}

json_t* markObjects(const MarkMap& marks)
{
    json_t* array = json_array();
    marks.forEachInOrder([array](std::string_view key, bool mark) {
        json_t* element = json_object();
        setMember(element, std::string(key), json_boolean(mark));
        if (json_object_size(element) == 1) {
            json_array_append_new(array, element);
        } else {
            json_decref(element);
        }
    });
    return array;
}

// Element i into word i; elements past the array's end have no place in the
// record and are refused.
template <std::size_t N>
void loadWords(const json_t* object, const char* key, std::array<std::uint64_t, N>& words)
{
    const json_t* array = json_object_get(object, key);
    if (!json_is_array(array)) {
        return;
    }
    const std::size_t size = json_array_size(array);
    if (size > N) {
        MIREL_LOG_WARN("%s: %zu elements, only the first %zu kept", key, size, N);
    }
    for (std::size_t i = 0; i < size && i < N; ++i) {
        words[i] = static_cast<std::uint64_t>(integerOrZero(json_array_get(array, i)));
    }
}

} // namespace

void GameDataSystem::saveJson(std::string& out) const
{
    const JsonValue root(json_object());
    json_t* object = root.get();
    json_object_set_new(object, "pcmode", json_integer(pcmode));
    json_object_set_new(object, "gameclear", json_integer(static_cast<std::int32_t>(gameclear)));
    json_object_set_new(object, "readmap", markObjects(readmap));
    json_object_set_new(object, "chosenmap", markObjects(chosenmap));
    json_object_set_new(object, "contextsavemap", oneMemberObjects(contextsavemap, [](const std::string& text) {
                            return json_string(text.c_str());
                        }));
    json_t* flags = json_object();
    for (const auto& [name, value] : kaggameflags) {
        setMember(flags, name, json_integer(value));
    }
    json_object_set_new(object, "kaggameflags", flags);
    json_object_set_new(object, "nopicflag", json_boolean(nopicflag));
    json_object_set_new(object, "picopen", wordArray(picopen));
    json_object_set_new(object, "musicopen", wordArray(musicopen));
    json_object_set_new(object, "seopen", wordArray(seopen));
    json_object_set_new(object, "movieopen", json_integer(movieopen));
    json_object_set_new(object, "charavoice", json_integer(static_cast<json_int_t>(charavoice)));
    json_t* voices = json_object();
    for (const auto& [character, voiceFile] : charalatestvoice) {
        if (character >= 0 && character <= kLastCharacter) {
            setMember(voices, std::to_string(character), json_string(voiceFile.c_str()));
        }
    }
    json_object_set_new(object, "charalatestvoice", voices);
    out = dumpJson(object);
}

void GameDataSystem::loadJson(const std::string& text)
{
    const JsonValue members = readSystemRecord(text, *this);
    const json_t* object = members.get();
    if (object == nullptr) {
        return;
    }
    if (const json_t* value = json_object_get(object, "pcmode")) {
        pcmode = static_cast<std::int32_t>(integerOrZero(value));
    }
    if (const json_t* value = json_object_get(object, "gameclear")) {
        gameclear = static_cast<std::uint32_t>(integerOrZero(value));
    }
    if (const json_t* value = json_object_get(object, "movieopen")) {
        movieopen = static_cast<std::int32_t>(integerOrZero(value));
    }
    if (const json_t* value = json_object_get(object, "charavoice")) {
        charavoice = static_cast<std::uint64_t>(integerOrZero(value));
    }
    if (const json_t* value = json_object_get(object, "nopicflag")) {
        nopicflag = json_is_true(value);
    }
    if (const json_t* flags = json_object_get(object, "kaggameflags"); json_is_object(flags)) {
        const char* name = nullptr;
        const json_t* value = nullptr;
        json_object_foreach(const_cast<json_t*>(flags), name, value)
        {
            if (name[0] != '\0') {
                kaggameflags.try_emplace(name, static_cast<std::int32_t>(integerOrZero(value)));
            }
        }
    }
    loadWords(object, "picopen", picopen);
    loadWords(object, "musicopen", musicopen);
    loadWords(object, "seopen", seopen);
    if (const json_t* voices = json_object_get(object, "charalatestvoice"); json_is_object(voices)) {
        for (std::int32_t character = 0; character <= kLastCharacter; ++character) {
            const json_t* value = json_object_get(voices, std::to_string(character).c_str());
            if (json_is_string(value)) {
                charalatestvoice.try_emplace(character, json_string_value(value));
            }
        }
    }
}

} // namespace mirel::app::gamedata::cmn
