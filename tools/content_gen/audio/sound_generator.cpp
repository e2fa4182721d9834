/*
 * Turns a JSON recipe into WAV files under the content folder's sounds directory, plus an
 * index.json that describes them. Each variant of a recipe entry is synthesised from its own
 * seeded random stream and written at once. Meanwhile two JSON values grow side by side: the list
 * of sounds with their files, and a map from role to file paths. The index is written last, so a
 * run that throws midway has not updated it.
 */
#include "tools/content_gen/audio/sound_generator.h"

#include "tools/content_gen/audio/sound_effects.h"
#include "tools/content_gen/audio/wav_file.h"
#include "tools/content_gen/output/json_values.h"

#include <cstdio>
#include <stdexcept>

namespace content {

void generateSounds(const std::filesystem::path& recipeFile, const std::filesystem::path& contentDir) {
    const std::string label = recipeFile.string();
    nlohmann::json recipe = readJsonFile(recipeFile);
    if (!recipe.contains("sounds") || !recipe["sounds"].is_array()) throw std::runtime_error(label + ": missing \"sounds\"");
    std::filesystem::create_directories(contentDir / "sounds");

    OrderedJson sounds = OrderedJson::array();
    OrderedJson roles = OrderedJson::object();
    for (size_t i = 0; i < recipe["sounds"].size(); ++i) {
        const auto& entry = recipe["sounds"][i];
        const std::string where = label + ": sounds[" + std::to_string(i) + "]";
        if (!entry.contains("name") || !entry.contains("kind") || !entry.contains("role"))
            throw std::runtime_error(where + ": needs \"name\", \"kind\" and \"role\"");
        const std::string name = entry["name"], kind = entry["kind"], role = entry["role"];
        const int variants = entry.value("variants", 1);
        // Without an explicit seed the name supplies one, so reordering the recipe leaves the
        // sound's seed unchanged.
        const uint64_t seed = entry.contains("seed") ? entry["seed"].get<uint64_t>() : seedFromName(name);
        OrderedJson files = OrderedJson::array();
        for (int v = 0; v < variants; ++v) {
            // A fresh stream per variant: the first uses the seed itself, the third seed +
            // 2000006. Raising the variant count therefore leaves the seeds of earlier variants as
            // they were.
            RandomStream random(seed + uint64_t(v) * 1000003u);
            Sound sound(0);
            if (!makeEffect(kind, random, entry.value("seconds", 0.0), sound))
                throw std::runtime_error(where + ".kind: unknown sound \"" + kind + "\"");
            // The path is relative to the content folder and goes into the index as it stands. One
            // variant of "knock" gives sounds/knock.wav, while three give knock_1 to knock_3.
            char file[96];
            if (variants > 1)
                std::snprintf(file, sizeof file, "sounds/%s_%d.wav", name.c_str(), v + 1);
            else
                std::snprintf(file, sizeof file, "sounds/%s.wav", name.c_str());
            std::string error;
            if (!writeWav16((contentDir / file).string(), sound.samples, kSampleRate, error)) throw std::runtime_error(error);
            files.push_back({{"path", file}, {"seconds", roundedValue(sound.seconds())}});
            // A role seen for the first time starts as null and becomes an array on the first
            // push, so entries sharing a role collect in one list.
            roles[role].push_back(file);
        }
        sounds.push_back({{"name", name}, {"kind", kind}, {"role", role}, {"loop", isLoopEffect(kind)}, {"files", std::move(files)}});
    }
    OrderedJson index;
    index["sampleRate"] = kSampleRate;
    index["format"] = "16-bit PCM mono WAV";
    index["roles"] = std::move(roles);
    index["sounds"] = std::move(sounds);
    std::string error;
    if (!writeJsonFile(contentDir / "sounds" / "index.json", index, error)) throw std::runtime_error(error);
}

}  // namespace content
