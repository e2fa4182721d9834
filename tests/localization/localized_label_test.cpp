// LocalizedText and LocalizedNumber on a text label: texts, Arabic line spacing, digits both
// ways, refreshing exactly while active, and labels without a manager.

#include "localization_test_support.h"

#include "localization/localized_number.h"
#include "localization/localized_text.h"

#include "engine/text/rtl_shaper.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

using l10ntest::LocalizationTest;
using l10ntest::languageFile;

namespace {

// Builds text and number labels over three tiny fixture languages and checks what the engine::Text
// shows after a language load. The helpers wire each object while it is inactive, so its settings
// are in place before activation. From then on a label is refreshed through the static
// LocalizationManager::OnLanguageChanged event, which it listens to only while active. That event
// and LanguageName are shared by the whole process, so the base fixture resets them around each
// test. A test that wants a translation from the start adds the manager before its labels.
class LocalizedLabelTest : public LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // Written after the base SetUp, which clears and recreates the content folder. The
        // trailing space belongs to the "Level " key, and the translations keep it.
        writeLanguage("English", languageFile("English", {{"Okay", "Okay"}, {"Level ", "Level "}}));
        writeLanguage("French", languageFile("French", {{"Okay", "D'accord"}, {"Level ", "Niveau "}}));
        writeLanguage("Arabic", languageFile("Arabic", {{"Okay", "حسنا"}, {"Level ", "المستوى "}}));
    }

    // An object with a text label and a LocalizedText set up before it first becomes active.
    engine::Ref<LocalizedText> makeText(const std::string& key, const std::string& extra = "",
                                        bool dontFlipLine = false) {
        auto object = eng().createObject("Label " + key);
        object->setActive(false);
        auto label = object->addComponent<engine::Text>();
        label->text = "scene text";
        auto localized = object->addComponent<LocalizedText>();
        localized->key = key;
        localized->extraText = extra;
        localized->dontFlipLine = dontFlipLine;
        object->setActive(true);
        return localized;
    }

    engine::Ref<LocalizedNumber> makeNumber(const std::string& labelText) {
        auto object = eng().createObject("Number");
        object->setActive(false);
        // The digits must be in the label before activation, because that is when the number reads
        // its value from them.
        object->addComponent<engine::Text>()->text = labelText;
        auto number = object->addComponent<LocalizedNumber>();
        object->setActive(true);
        return number;
    }

    static engine::Text& labelOf(const engine::Component& c) { return *c.getComponent<engine::Text>(); }
};

}  // namespace

TEST_F(LocalizedLabelTest, TextShowsTheTranslationThenExtraText) {
    // Replaces the English engine from SetUp, so it must come before addManager. Only the
    // preference files are deleted; the fixture languages stay.
    startFreshInstall("French");
    addManager();
    struct Case {
        const char* key;
        const char* extra;
        const char* shown;
    };
    const Case cases[] = {
        {"Level ", ":", "Niveau :"},
        {"", ":", ""},                       // no key: empty, without the extra text
        {"Not a key", "!", "Not a key!"},    // missing: the key itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto text = makeText(c.key, c.extra);
        EXPECT_EQ(labelOf(*text).text, c.shown);
        // Refreshing again must rebuild the text from the key: appending to the shown text would
        // turn "Niveau :" into "Niveau ::".
        eng().frame(1.0f / 60);  // the start step refreshes once more
        EXPECT_EQ(labelOf(*text).text, c.shown);
    }
}

TEST_F(LocalizedLabelTest, FontHintFollowsTheLanguage) {
    auto manager = addManager();
    auto text = makeText("Okay");
    const std::pair<const char*, const char*> cases[] = {
        {"Chinese_Traditional", "zh-Hant"}, {"Chinese_Simplified", "zh-Hans"}, {"Japanese", "ja"},
        {"Korean", "ko"}, {"Russian", ""},
    };
    // None of these languages has a file in this fixture, so the hint must follow the language
    // name alone. Russian comes last and expects an empty hint, which proves that "ko" from the
    // step before is cleared.
    for (const auto& [language, hint] : cases) {
        manager->LoadLocalizedText(language);
        EXPECT_EQ(labelOf(*text).language, hint) << language;
    }
}

TEST_F(LocalizedLabelTest, ArabicStacksRowsUpwardUnlessTheLabelSaysNot) {
    auto manager = addManager();
    auto flipping = makeText("Okay");
    auto fixed = makeText("Okay", "", /*dontFlipLine=*/true);
    auto missing = makeText("Not a key");
    // Set only once the label is active, since a refresh in English writes 1 over it, as the final
    // loop shows.
    labelOf(*fixed).lineSpacing = 1.5f;  // as the scene set it

    manager->LoadLocalizedText("Arabic");
    EXPECT_EQ(labelOf(*flipping).lineSpacing, -1);
    EXPECT_EQ(labelOf(*flipping).text, engine::shapeRightToLeft("حسنا"));
    EXPECT_EQ(labelOf(*fixed).lineSpacing, 1.5f);
    // A key without a translation still gets the Arabic row order.
    EXPECT_EQ(labelOf(*missing).lineSpacing, -1);
    EXPECT_EQ(labelOf(*missing).text, "Not a key");

    manager->LoadLocalizedText("English");
    // dontFlipLine holds back only the Arabic value: outside Arabic the 1.5 is replaced by 1 as
    // well.
    for (const auto& text : {flipping, fixed, missing}) EXPECT_EQ(labelOf(*text).lineSpacing, 1);
    EXPECT_EQ(labelOf(*flipping).text, "Okay");
}

TEST_F(LocalizedLabelTest, NumberTakesTheLabelsDigitsAndShowsThemInTheLanguage) {
    auto manager = addManager();
    auto number = makeNumber("120");
    EXPECT_EQ(number->value, "120");

    manager->LoadLocalizedText("Arabic");
    EXPECT_EQ(labelOf(*number).text, "\u0661\u0662\u0660");
    // The value keeps its Western digits while the label shows Arabic-Indic ones, so switching
    // back to English can restore "120".
    EXPECT_EQ(number->value, "120");
    manager->LoadLocalizedText("English");
    EXPECT_EQ(labelOf(*number).text, "120");

    number->UpdateValue("2019");
    EXPECT_EQ(labelOf(*number).text, "2019");
    manager->LoadLocalizedText("Arabic");
    // Converted from the updated value: 2, 0, 1, 9 become U+0662, U+0660, U+0661, U+0669, with
    // nothing left of the earlier 120.
    EXPECT_EQ(labelOf(*number).text, "\u0662\u0660\u0661\u0669");
    manager->LoadLocalizedText("French");
    EXPECT_EQ(labelOf(*number).text, "2019");
}

TEST_F(LocalizedLabelTest, HiddenLabelsRefreshWhenShownAgain) {
    auto manager = addManager();
    auto text = makeText("Okay");
    auto number = makeNumber("7");
    // One listener for each label; the manager adds none of its own.
    ASSERT_EQ(LocalizationManager::OnLanguageChanged.listenerCount(), 2u);

    text->gameObject().setActive(false);
    number->gameObject().setActive(false);
    EXPECT_EQ(LocalizationManager::OnLanguageChanged.listenerCount(), 0u);
    manager->LoadLocalizedText("Arabic");
    // The load reached neither hidden label, so both still show their English state. Activation
    // below has to catch up by itself, with no further load.
    EXPECT_EQ(labelOf(*text).text, "Okay");
    EXPECT_EQ(labelOf(*number).text, "7");

    text->gameObject().setActive(true);
    number->gameObject().setActive(true);
    EXPECT_EQ(labelOf(*text).text, engine::shapeRightToLeft("حسنا"));
    EXPECT_EQ(labelOf(*number).text, "\u0667");

    engine::destroy(text->gameObjectRef());
    engine::destroy(number->gameObjectRef());
    // Lets the destruction take effect before the listeners are counted.
    eng().frame(1.0f / 60);
    EXPECT_EQ(LocalizationManager::OnLanguageChanged.listenerCount(), 0u);
    manager->LoadLocalizedText("English");  // nothing is left to call
}

TEST_F(LocalizedLabelTest, WithoutAManagerTextKeepsItsTextAndNumbersStayWestern) {
    auto text = makeText("Okay", "!");
    auto number = makeNumber("42");
    // Without a manager the label is left wholly alone, so the extra "!" is not appended either.
    EXPECT_EQ(labelOf(*text).text, "scene text");
    EXPECT_EQ(labelOf(*number).text, "42");
    // Raises the event by hand: a refresh with no manager must also keep the scene's text.
    LocalizationManager::CallChangeLanguage();
    EXPECT_EQ(labelOf(*text).text, "scene text");
}

TEST_F(LocalizedLabelTest, ALabelHiddenByAnEarlierListenerIsNotRefreshed) {
    auto manager = addManager();
    engine::Ref<LocalizedText> hidden;
    // Added before the label exists so that it runs ahead of the label's own listener. It captures
    // the reference variable, which is still empty here and is filled in below.
    LocalizationManager::OnLanguageChanged.addListener([&] {
        if (hidden) hidden->gameObject().setActive(false);
    });
    hidden = makeText("Okay");
    manager->LoadLocalizedText("French");
    // Hiding the label removes its listener while the event is being raised. The removed listener
    // must not be called any more, otherwise this would read "D'accord".
    EXPECT_EQ(labelOf(*hidden).text, "Okay");
}
