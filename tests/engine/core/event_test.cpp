/*
 * Events hold two kinds of receivers: connections read from a scene file, which name an object, a
 * component and an operation, and listeners added in code. Invoking an event runs the connections
 * first and then the listeners in the order they were added. Removing listeners leaves the
 * connections alone, and a removal made while the event is running counts from the next invoke.
 */
#include "core_test_support.h"

using namespace engine;
using coretest::calls;
using coretest::Probe;

namespace {

class Events : public coretest::CoreTest {};

TEST_F(Events, SceneConnectionsRunFirstAndSurviveRemoveAllListeners) {
    // Button refers to "menu" before that object appears in the file, so loading must be able to
    // resolve a reference to a later object.
    writeScene("Wired", R"({"objects": [
      {"name": "Button", "components": [{"type": "Probe", "fields": {"label": "button",
         "onPoke": [{"target": {"ref": "menu"}, "component": "Probe", "operation": "Poke"}],
         "onNumber": [{"target": {"ref": "menu"}, "component": "Probe", "operation": "Add", "argument": 5},
                      {"target": {"ref": "menu"}, "component": "Probe", "operation": "Add"}]}}]},
      {"id": "menu", "name": "Menu", "components": [{"type": "Probe", "fields": {"label": "menu"}}]}
    ]})");
    ASSERT_TRUE(eng().loadSceneNow("Wired"));
    auto button = eng().find("Button")->getComponent<Probe>();
    button->onPoke.addListener([] { calls().push_back("first code"); });
    button->onPoke.addListener([] { calls().push_back("second code"); });
    calls().clear();
    button->onPoke.invoke();
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu.Poke", "first code", "second code"}));

    button->onPoke.removeAllListeners();
    calls().clear();
    button->onPoke.invoke();
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu.Poke"}));

    // A constant argument wins; without one the event's own argument is passed.
    calls().clear();
    button->onNumber.invoke(3);
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu.Add(5)", "menu.Add(3)"}));
}

TEST_F(Events, ListenerRemovedByIdAndDuringInvoke) {
    Event<int> event;
    std::vector<int> seen;
    // Captured by reference, because the id exists only once the second listener has been added,
    // after the first lambda is written.
    int second = 0;
    event.addListener([&](int v) {
        seen.push_back(v);
        event.removeListener(second);  // removal during invoke affects the next invoke
    });
    second = event.addListener([&](int v) { seen.push_back(v * 10); });
    // The first listener records 1 and removes the second, which still runs in this round and
    // records 10. The next invoke therefore adds only 2, and removing the same id again has no
    // effect.
    event.invoke(1);
    event.invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
}

}  // namespace
