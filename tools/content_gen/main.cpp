// content-gen: makes the generated game content from the committed recipes.
//   content-gen <item|item-index|items|machine|props|spiral|sounds|textures> --recipes FILE_OR_DIR --out CONTENT_DIR

#include "tools/content_gen/items/item_generator.h"
#include "tools/content_gen/machine/machine_generator.h"
#include "tools/content_gen/props/prop_generator.h"
#include "tools/content_gen/spiral/spiral_generator.h"
#include "tools/content_gen/audio/sound_generator.h"
#include "tools/content_gen/textures/texture_generator.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Generates meshes, item descriptions, sounds and textures from content recipes"};
    app.require_subcommand(1);
    // Shared by all subcommands, which works because exactly one of them is required per run.
    std::string recipes, out;
    int status = 0;

    auto add = [&](const char* name, const char* what, std::function<void()> run) {
        CLI::App* sub = app.add_subcommand(name, what);
        sub->add_option("--recipes", recipes, "Recipe file or folder")->required();
        sub->add_option("--out", out, "Content folder to write into")->required();
        // Runs during CLI11_PARSE, long after `add` has returned, so `run` and `name` are captured
        // by value. `status` belongs to main and can be a reference.
        sub->callback([run, name, &status] {
            try {
                run();
            } catch (const std::exception& e) {
                // Catching here turns a generator's exception into a message naming the subcommand
                // and exit code 1, instead of letting it escape through the parser.
                std::fprintf(stderr, "content-gen %s: %s\n", name, e.what());
                status = 1;
            }
        });
    };
    add("item", "One throwable item from its recipe file", [&] { content::generateItem(recipes, out); });
    add("item-index", "The list of items, from the recipe folder", [&] { content::writeItemIndex(recipes, out); });
    add("items", "Every throwable item and the list", [&] {
        auto items = content::generateItems(recipes, out);
        std::printf("content-gen: %zu items\n", items.size());
    });
    add("machine", "The shredder machine", [&] { content::generateMachine(recipes, out); });
    add("props", "Room furniture and decorations", [&] { content::generateProps(recipes, out); });
    add("spiral", "The spiral tower pieces", [&] { content::generateSpiral(recipes, out); });
    add("sounds", "Synthesised sounds", [&] { content::generateSounds(recipes, out); });
    add("textures", "Generated textures", [&] { content::generateTextures(recipes, out); });

    // Parses and also runs the chosen subcommand's callback. On a usage error or --help the macro
    // returns from main with CLI11's own code, so the line below is reached only after a command
    // has run.
    CLI11_PARSE(app, argc, argv);
    return status;
}
