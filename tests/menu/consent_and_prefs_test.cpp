// The consent screen and the preference-driven notifications.
#include "menu_test_support.h"

#include "menu/gdpr_compliance.h"
#include "menu/player_prefs_dependent.h"

using namespace menutest;

namespace {

// Checks two components whose behaviour depends on stored preferences: the consent screen, which
// moves on to "Main" once consent is stored, and PlayerPrefsDependent, which compares one stored
// value and fires one of two events. Both read the store by themselves, at different moments:
// consent as soon as its component is added, the gate in the first frame after activation. The
// tests therefore write the preferences first, then create the object, then run frames.
class ConsentAndPrefsTest : public MenuTest {
protected:
    Ref<GDPRCompliance> makeConsent() {
        auto consent = eng().createObject("Consent")->addComponent<GDPRCompliance>();
        consent->termsOfServiceUrl = "https://example.org/terms";
        return consent;
    }
};

TEST_F(ConsentAndPrefsTest, ConsentIsAskedUntilAccepted) {
    struct Case { std::optional<int> stored; bool forwarded; };
    // Only a stored 1 counts as consent; an absent value, 0 and even 2 keep the player on the
    // screen.
    const Case cases[] = {{std::nullopt, false}, {0, false}, {2, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // A new engine for each case, so that no pending switch or loaded scene carries over from
        // the one before.
        destroyEngine();
        createEngine();
        prefs().deleteAll();
        if (c.stored) prefs().setInt("userAgreedGDPR", *c.stored);
        makeConsent();
        // The switch is requested as soon as the component is added, but the scene is loaded only
        // in the frame that follows.
        EXPECT_EQ(eng().isSceneSwitchPending(), c.forwarded);
        frames(1);
        EXPECT_EQ(loadedSceneNames() == std::vector<std::string>{"Main"}, c.forwarded);
    }

    // Accepting stores the consent at once and goes on to "Main".
    auto consent = makeConsent();
    consent->acceptClicked();
    EXPECT_EQ(prefs().getInt("userAgreedGDPR"), 1);
    EXPECT_FALSE(prefs().hasPendingChanges()) << "flushed";
    frames(1);
    EXPECT_EQ(loadedSceneNames(), std::vector<std::string>{"Main"});
}

TEST_F(ConsentAndPrefsTest, TheTermsButtonOpensTheTermsPage) {
    auto consent = makeConsent();
    consent->termsAndServiceClicked();
    EXPECT_EQ(device().openedUrls(), std::vector<std::string>{"https://example.org/terms"});
    // Reading the terms is not accepting them, so the player stays on this screen.
    EXPECT_FALSE(eng().isSceneSwitchPending());
}

TEST_F(ConsentAndPrefsTest, PreferenceConditions) {
    using V = PlayerPrefsDependent::ValueType;
    using C = PlayerPrefsDependent::Condition;
    using Stored = std::variant<std::monostate, int, float, std::string>;
    // `fired` is the exact text the listeners collect: an empty one means that neither event came,
    // and a second firing would show as "validvalid".
    struct Case { V type; C condition; Stored stored; const char* value; const char* fired; };
    const Case cases[] = {
        {V::Int, C::Exist, std::monostate{}, "0", "invalid"},
        {V::Int, C::Exist, 0, "0", "valid"},
        {V::String, C::Exist, std::string("x"), "", "valid"},   // whatever the value
        {V::Int, C::GreaterThan, 4, "3", "valid"},
        {V::Int, C::GreaterThan, 3, "3", "invalid"},
        {V::Int, C::GreaterThan, std::monostate{}, "3", "invalid"},  // absent reads as 0
        {V::Int, C::LessThan, -2, "-1", "valid"},
        {V::Int, C::Equal, 16777217, "16777216", "valid"},  // compared as 32-bit floats
        {V::Float, C::Equal, 2.5f, "2.5", "valid"},
        {V::Float, C::LessThan, 2.5f, "2.25", "invalid"},
        {V::String, C::Equal, std::monostate{}, "", "valid"},  // absent reads as the empty text
        {V::String, C::Equal, std::string("yes"), "yes", "valid"},
        {V::String, C::Equal, std::string("Yes"), "yes", "invalid"},
        {V::String, C::GreaterThan, std::string("b"), "a", ""},
        {V::String, C::LessThan, std::string("a"), "b", ""},
        {V::Int, C::Equal, 1, "one", ""},           // not a number: logged, nothing fires
        {V::Int, C::Exist, 1, "", "valid"},          // the existence test has fired already
    };
    // The value "one" makes the gate write a log line; echo is off so that it does not clutter the
    // test output.
    log::setEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.condition) << " value \"" << c.value << "\"");
        // Removes "k" from the case before, which may have been stored with another type. The
        // monostate cases write nothing afterwards, so the key is really absent.
        prefs().deleteAll();
        if (auto* i = std::get_if<int>(&c.stored)) prefs().setInt("k", *i);
        if (auto* f = std::get_if<float>(&c.stored)) prefs().setFloat("k", *f);
        if (auto* s = std::get_if<std::string>(&c.stored)) prefs().setString("k", *s);
        std::string fired;
        auto object = eng().createObject("Gate");
        // Inactive while it is wired, so the fields and both listeners are in place before the
        // gate can start.
        object->setActive(false);
        auto gate = object->addComponent<PlayerPrefsDependent>();
        gate->valueType = c.type;
        gate->condition = c.condition;
        gate->key = "k";
        gate->value = c.value;
        gate->onValid.addListener([&] { fired += "valid"; });
        gate->onInvalid.addListener([&] { fired += "invalid"; });
        object->setActive(true);
        EXPECT_EQ(fired, "") << "tested when it starts";
        frames(1);
        EXPECT_EQ(fired, c.fired);
        frames(1);
        EXPECT_EQ(fired, c.fired) << "tested once";
        // The listeners hold a reference to this round's `fired`, so the gate has to be gone
        // before that string is.
        destroyImmediate(object);
    }
    log::setEcho(true);
}

}  // namespace
