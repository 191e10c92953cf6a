// dvtool kag fcf FILE: the nodes of a flow file, one JSON object a line in
// id order, with sorted keys and every field of the node; flag entries are
// [name, op, value] and branches {"conditions", "mode", "target"}. The
// parser's warn lines go to stderr.
#include "kag_flow_commands.h"

#include <jansson.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WholeFile.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/krkrz/compile/KAGFcf.h"

namespace dvtool {
namespace {

using mirel::app::krkrz::KAGFcf;

// The length is passed along, so a zero byte inside the text does not cut it short. The caller
// owns the new reference.
json_t* textOf(const std::string& text)
{
    return json_stringn(text.data(), text.size());
}

// Keeps the order of the values; an empty vector gives [], so the key still appears in the node's
// object.
json_t* numbers(const std::vector<std::int32_t>& values)
{
    json_t* array = json_array();
    for (const std::int32_t value : values) {
        json_array_append_new(array, json_integer(value));
    }
    return array;
}

json_t* flagEntries(const std::vector<KAGFcf::FlagEntry>& entries)
{
    json_t* array = json_array();
    for (const KAGFcf::FlagEntry& entry : entries) {
        // The "o" format takes over the reference from textOf, so nothing is released here. Name
        // "a", op 1 and value 5 become ["a",1,5].
        json_array_append_new(array, json_pack("[o, i, i]", textOf(entry.name), entry.op, entry.value));
    }
    return array;
}

// Returns a new reference. Children are handed over through the _new setters and "o" formats, so
// one json_decref on the result frees the whole tree.
json_t* nodeObject(const KAGFcf::Node& node)
{
    json_t* branches = json_array();
    for (const KAGFcf::Branch& branch : node.branches) {
        json_array_append_new(branches, json_pack("{s:o, s:i, s:i}", "conditions", flagEntries(branch.conditions),
                                                  "mode", branch.mode, "target", branch.target));
    }
    json_t* options = json_array();
    for (const std::string& option : node.options) {
        json_array_append_new(options, textOf(option));
    }
    json_t* object = json_object();
    json_object_set_new(object, "id", json_integer(node.id));
    json_object_set_new(object, "kind", json_integer(node.kind));
    json_object_set_new(object, "name", textOf(node.name));
    json_object_set_new(object, "label", textOf(node.label));
    json_object_set_new(object, "plus", json_integer(node.plus));
    json_object_set_new(object, "branches", branches);
    json_object_set_new(object, "options", options);
    json_object_set_new(object, "targets", numbers(node.targets));
    json_object_set_new(object, "optionmarks", numbers(node.optionmarks));
    json_object_set_new(object, "searchvalues", numbers(node.searchvalues));
    json_object_set_new(object, "effectstarts", numbers(node.effectstarts));
    json_object_set_new(object, "effects", flagEntries(node.effects));
    json_object_set_new(object, "outertarget", json_integer(node.outertarget));
    json_object_set_new(object, "optiontext", textOf(node.optiontext));
    return object;
}

int runFcf(const std::string& path)
{
    // Attached before parsing, so that warnings raised by the parser have somewhere to go.
    attachStderrSink();
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        return kExitFailed;
    }
    const auto fcf = mirel::app::krkrz::KAGFcfParser::parse(*text, path.c_str());
    // Nothing is sorted here: the lines follow the iteration order of nodes(). A flow without
    // nodes prints nothing and still succeeds.
    for (const auto& [id, node] : fcf->nodes()) {
        json_t* object = nodeObject(node);
        // An indent of 0 adds no line breaks, which keeps each node on one line. Key sorting makes
        // the order of the setters in nodeObject irrelevant to the output.
        const std::string line = mirel::app::gamedata::dumpJson(object, JSON_SORT_KEYS | JSON_INDENT(0));
        // Released before the check below, so the failure return does not leak the tree.
        json_decref(object);
        // Even an object without keys would dump as "{}", so empty text can only mean failure.
        // Lines of earlier nodes have already been printed by then.
        if (line.empty()) {
            return failure("cannot format node " + std::to_string(id));
        }
        std::printf("%s\n", line.c_str());
    }
    return kExitOk;
}

} // namespace

// Exactly one path must follow "fcf". With none or several the result is nullopt, as for an
// unknown command, and not kExitUsage.
std::optional<int> runKagFlowCommand(const Arguments& args)
{
    if (args.size() == 2 && args[0] == "fcf") {
        return runFcf(args[1]);
    }
    return std::nullopt;
}

} // namespace dvtool
