/*
 * Turns the effects table's JSON text into spawners and sound clips, throwing EffectsError at the
 * first thing wrong. Loading reads the file whole and passes its text to the parser, with the path
 * as the name that begins each error. The parser reads the spawners, then the sounds, and only
 * then looks for required kinds and sounds that are absent, so a table it returns has passed every
 * check.
 */
#include "effects/EffectsTable.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

namespace PassengerOrvellan {
namespace {

// Callers count on this never returning: right after a failed test calls it, they use the iterator
// or optional they tested, with no else branch.
[[noreturn]] void fail(const std::string& source, const std::string& what) { throw EffectsError(source + ": " + what); }

// The list returned still belongs to root, so the parsed document must outlive its use.
const nlohmann::json& arrayField(const nlohmann::json& root, const char* field, const std::string& source) {
    const auto it = root.find(field);
    if (it == root.end() || !it->is_array()) fail(source, std::string("\"") + field + "\" is missing or not a list");
    return *it;
}

std::string nameField(const nlohmann::json& entry, const std::string& place, const std::string& source) {
    if (!entry.is_object()) fail(source, place + " is not an object");
    const auto it = entry.find("name");
    if (it == entry.end() || !it->is_string()) fail(source, place + ": \"name\" is missing or not a text");
    return it->get<std::string>();
}

// Offset and lifetime may be left out: the spawner then keeps its defaults, no offset and a
// lifetime of 0.
ParticleSpawner readSpawner(const nlohmann::json& entry, const std::string& place, const std::string& source) {
    const std::string name = nameField(entry, place, source);
    const auto kind = ParticleNameOf(name);
    if (!kind) fail(source, place + ": no effect kind is named \"" + name + "\"");
    ParticleSpawner s;
    s.name = *kind;
    if (const auto it = entry.find("offset"); it != entry.end()) {
        // The order matters, as || stops at the first true part: [0, 1.5] fails on its size, so
        // the third element is never reached.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            fail(source, place + ": \"offset\" of " + name + " is not three numbers");
        s.offset = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    if (const auto it = entry.find("lifetime"); it != entry.end()) {
        // The type is tested first because get<float>() on a text would throw the JSON library's
        // own error instead of EffectsError. 0 passes, -1 is refused.
        if (!it->is_number() || it->get<float>() < 0.0f)
            fail(source, place + ": \"lifetime\" of " + name + " is not a number of seconds");
        s.lifetime = it->get<float>();
    }
    return s;
}

AudioRes readAudio(const nlohmann::json& entry, const std::string& place, const std::string& source) {
    const std::string name = nameField(entry, place, source);
    const auto sound = AudioNameOf(name);
    if (!sound) fail(source, place + ": no sound is named \"" + name + "\"");
    const auto it = entry.find("clip");
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty())
        fail(source, place + ": the sound " + name + " has no \"clip\"");
    return AudioRes{*sound, it->get<std::string>()};
}

}  // namespace

EffectsTable ParseEffectsTable(std::string_view text, const std::string& source) {
    std::string problem;
    const auto root = engine::parseJsonText(text, problem);
    if (!root) fail(source, problem);
    if (!root->is_object()) fail(source, "the table is not an object");
    EffectsTable table;
    const auto& spawners = arrayField(*root, "ParticleSpawners", source);
    for (std::size_t i = 0; i < spawners.size(); ++i)
        table.spawners.push_back(readSpawner(spawners[i], "ParticleSpawners[" + std::to_string(i) + "]", source));
    const auto& audio = arrayField(*root, "AudioRes", source);
    for (std::size_t i = 0; i < audio.size(); ++i) {
        AudioRes res = readAudio(audio[i], "AudioRes[" + std::to_string(i) + "]", source);
        // Compared only with the sounds kept so far, so if entries 0 and 3 name the same sound,
        // the error points at AudioRes[3].
        for (const auto& held : table.audio)
            if (held.name == res.name)
                fail(source, "AudioRes[" + std::to_string(i) + "]: the sound " + std::string(NameOf(res.name)) +
                                 " is listed twice");
        table.audio.push_back(std::move(res));
    }
    // Everything the game asks for must be there.
    for (ParticleName used : kUsedParticles) {
        bool held = false;
        for (const auto& s : table.spawners) held = held || s.name == used;
        if (!held) fail(source, "no spawner for the effect kind " + std::string(NameOf(used)));
    }
    // This list holds names, not enum values, so each kept sound is turned back into its name to
    // compare.
    for (std::string_view sound : kAudioNames) {
        bool held = false;
        for (const auto& a : table.audio) held = held || NameOf(a.name) == sound;
        if (!held) fail(source, "no clip for the sound " + std::string(sound));
    }
    return table;
}

EffectsTable LoadEffectsTable(const std::filesystem::path& file) {
    // Binary mode hands the parser the file's bytes as they are, with no line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file.string(), "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseEffectsTable(text.str(), file.string());
}

std::filesystem::path EffectsTablePath(const std::filesystem::path& assetsRoot) {
    return assetsRoot / "effects" / "Effects.json";
}

}  // namespace PassengerOrvellan
