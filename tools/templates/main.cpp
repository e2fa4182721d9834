// template-gen: turns the generated item, machine, environment and spiral descriptions into
// engine templates in the content folder.
//
//   template-gen --content build/content --environments content/recipes/environments.json \
//                --levels content/recipes/levels.json

#include "tools/templates/environment_templates.h"
#include "tools/templates/item_templates.h"
#include "tools/templates/machine_template.h"
#include "tools/templates/spiral_templates.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

// Runs the writers one after another on the same content folder. A failure in one of them ends the
// run with its message on stderr and exit code 1, while the steps before it have already written
// their files.
int main(int argc, char** argv) {
    CLI::App app{"Writes item, tray, machine, environment and spiral templates"};
    std::string content, environments, levels;
    app.add_option("--content", content, "the build's content folder")->required();
    app.add_option("--environments", environments, "environment recipes")->required();
    app.add_option("--levels", levels, "the level table")->required();
    // On a bad or missing option, and for --help, this macro prints the text and returns from
    // main, so nothing below runs.
    CLI11_PARSE(app, argc, argv);
    try {
        // Items come first: the environment step reads the tray entries back from TrayItems and
        // puts levels into copies of them.
        auto codes = templates::writeItemTemplates(content);
        templates::writeMachineTemplate(content);
        templates::writeEnvironmentTemplates(environments, levels, content);
        templates::writeSpiralTemplates(content);
        std::printf("template-gen: %zu items, machine, environments, spiral pieces\n", codes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "template-gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
