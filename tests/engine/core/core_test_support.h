/*
 * Lets core tests check which component callbacks ran and in what order. Each Probe appends its
 * label and the callback's name to one shared list, which a test reads whole through calls() or
 * filtered through callsWith. CoreTest registers the probe type and empties the list before every
 * test, then offers helpers that write content files and add labelled probes.
 */
#pragma once
// Shared fixture for the core tests: the runtime fixture with the engine core alone and a
// probe component that records its lifecycle calls.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

namespace coretest {

// A static inside an inline function is one object for the whole program, so the probes and the
// tests in all source files share the same list.
inline std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

class Probe : public engine::Component {
public:
    std::string label = "probe";
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::Transform>> points;
    int counter = 0;
    engine::Event<> onPoke;
    engine::Event<int> onNumber;

    // The label of the next probe created (set before addComponent so awake sees it).
    static inline std::string nextLabel;
    // Takes the waiting label and leaves it empty, so it names one probe only; the next one
    // created without a label is "probe" again.
    Probe() {
        if (!nextLabel.empty()) label = std::exchange(nextLabel, std::string());
    }

    void awake() override { calls().push_back(label + ".awake"); }
    void onEnable() override { calls().push_back(label + ".onEnable"); }
    void start() override { calls().push_back(label + ".start"); }
    void update() override { calls().push_back(label + ".update"); }
    void fixedUpdate() override { calls().push_back(label + ".fixedUpdate"); }
    void lateUpdate() override { calls().push_back(label + ".lateUpdate"); }
    void onDisable() override { calls().push_back(label + ".onDisable"); }
    void onDestroy() override { calls().push_back(label + ".onDestroy"); }

    void Poke() { calls().push_back(label + ".Poke"); }
    void Add(int amount) {
        counter += amount;
        calls().push_back(label + ".Add(" + std::to_string(amount) + ")");
    }
};

// The fields can then be set from scene and template JSON, and Poke and Add can be the operations
// of a connection.
inline void registerProbe() {
    engine::TypeRegistry::global()
        .add<Probe>("Probe")
        .field("label", &Probe::label)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("points", &Probe::points)
        .field("counter", &Probe::counter)
        .field("onPoke", &Probe::onPoke)
        .field("onNumber", &Probe::onNumber)
        .operation("Poke", &Probe::Poke)
        .operation("Add", &Probe::Add);
}

// Only the calls matching a suffix (".update") or containing a label.
inline std::vector<std::string> callsWith(const std::string& part) {
    // The search is a plain, case-sensitive substring match. ".update" leaves out "a.lateUpdate"
    // and "a.fixedUpdate", but a short label such as "a" also matches "b.awake".
    std::vector<std::string> out;
    for (auto& c : calls())
        if (c.find(part) != std::string::npos) out.push_back(c);
    return out;
}

class CoreTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override { options.services = engine::RuntimeServices::none(); }
    void SetUp() override {
        registerProbe();
        // Drops the calls of earlier tests in the same process. It comes before the base set-up,
        // so whatever is recorded from there on is kept.
        calls().clear();
        RuntimeTest::SetUp();
        root_ = options().contentFolder;
    }

    void writeFile(const std::string& relative, const std::string& text) { writeContent(relative, text); }
    // The name is given without folder or extension: "S" becomes "scenes/S.json", and loadSceneNow
    // takes the same short form.
    void writeScene(const std::string& name, const std::string& text) { writeFile("scenes/" + name + ".json", text); }

    engine::Ref<Probe> addProbe(const engine::Ref<engine::SceneObject>& object, const std::string& label) {
        Probe::nextLabel = label;
        return object->addComponent<Probe>();
    }

    std::filesystem::path root_;
};

}  // namespace coretest
