// The star rating dialog: lit stars, the submit button's state, four stars to the comment form
// and five to the store page, the store links, and the comment sent to a back end that accepts
// it or cannot be reached.
#include "menu_test_support.h"

#include "backend/shredder_api_client.h"
#include "engine/platform/http_client.h"
#include "engine/ui/input_field.h"
#include "foundation/velmora_aes.h"
#include "tests/backend/support/scripted_back_end.h"
#include "tests/engine/platform/platform_test_support.h"

using namespace menutest;

namespace {

// Drives the rating dialog through its own handlers on a scene built in code, then checks lit
// stars, preferences, opened links and the request a local server received. SetUp builds one
// dialog, and the comment test replaces both engine and dialog through connect for each back end.
// Star presses go through pressStar, since the handler learns the star from the event system's
// selection. A frame runs after a page change before the animator's state is read.
class RatingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        copyShipped("scenes/ui/RateUs.controller.json");
        rate_ = makeRateUs();
    }
    void TearDown() override {
        MenuTest::TearDown();  // closes the client's kept-alive connections, which the server would wait for
        backEnd_.reset();
        // The instance is static and outlives the fixture, so it is cleared to keep the next test
        // from finding this test's client.
        ShredderApiClient::instance.reset();
    }

    // The dialog as the scene builds it: the root with its backdrop and animator, a stars page
    // with five star buttons (each with its lit image) and a submit button, a comment page with
    // a text input.
    Ref<RateUs> makeRateUs() {
        auto root = eng().createObject("Rate Us");
        // The root starts inactive, as CloseComment leaves it, so OpenStars has to bring the
        // dialog up itself.
        root->setActive(false);
        root->addComponent<RectTransform>();
        root->addComponent<UiImage>()->setEnabled(false);
        auto animator = root->addComponent<Animator>();
        animator->controller = eng().assets().load<AnimatorController>("scenes/ui/RateUs.controller.json");
        auto rate = root->addComponent<RateUs>();
        rate->animator = animator;
        rate->RateUsPopUp = root;
        rate->googleplayBundleId = "com.velmora.shredder";
        rate->amazonAsinId = "B07SHRED42";
        rate->iosAppId = "1478523690";
        rate->appStoreHost = "itunes.apple.com";
        rate->webPageUrl = "https://velmora.example/shredder";
        auto child = [&](const std::string& name, Transform& parent) {
            auto o = eng().createObject(name, &parent);
            o->addComponent<RectTransform>();
            return o;
        };
        auto page = child("Stars Page", root->transform());
        rate->StarsPopUp = page;
        auto row = child("Stars", page->transform());
        // Buttons and lit images are added in the same order, so index i means the same star in
        // both lists. The lit images are not switched off here: the all-dark check after opening
        // relies on the dialog doing that.
        for (int i = 0; i < 5; ++i) {
            auto star = child("Star " + std::to_string(i + 1), row->transform());
            star->addComponent<UiImage>();
            starButtons_.push_back(star->addComponent<Button>());
            rate->stars.push_back(child("Lit", star->transform()));
        }
        rate->starSubmitButton = child("Submit", page->transform())->addComponent<Button>();
        rate->starSubmitButton->interactable = false;
        auto comment = child("Comment Page", root->transform());
        // Hidden at first, so a message field that is active in the hierarchy later proves that
        // this page was switched on.
        comment->setActive(false);
        rate->messageField = child("Message", comment->transform())->addComponent<InputField>();
        return rate;
    }

    // Presses a star button as a tap does: it becomes the selected object, then its action runs.
    void pressStar(int index) {
        // StarRate takes no index. Without this line it would work from whatever object was
        // selected before.
        EventSystem::current(eng())->setSelectedGameObject(starButtons_[size_t(index)]->gameObjectRef());
        rate_->StarRate();
    }
    std::vector<bool> litStars() const {
        std::vector<bool> lit;
        // Reads each image's own flag, which does not depend on whether the page or the root above
        // it is active.
        for (const auto& star : rate_->stars) lit.push_back(star->activeSelf());
        return lit;
    }
    // The game started again with a back end at `url`, registered in an earlier run, and the
    // dialog.
    void connect(const std::string& url) {
        // The configuration is filled in before createEngine so that the new engine starts with
        // it. ApiInit is also written before the restart and survives it. The comment test gives
        // the same two keys to its scripted server, so they must change together.
        config_.backendUrl = url;
        config_.androidKey = "5b0c9e2f7a61d384";
        config_.iosKey = "e17a4c02b9d35f68";
        prefs().setInt("ApiInit", 1);
        createEngine();
        copyShipped("scenes/ui/RateUs.controller.json");
        // makeRateUs appends to this list. Without the clear, pressStar(2) would select a button
        // of the previous engine's dialog.
        starButtons_.clear();
        rate_ = makeRateUs();
        eng().createObject("Api")->addComponent<ShredderApiClient>();
    }
    HttpClient& http() { return *eng().service<HttpClient>(); }
    std::string state() const { return rate_->animator->currentStateName(); }

    Ref<RateUs> rate_;
    std::vector<Ref<Button>> starButtons_;
    std::unique_ptr<backendtest::ScriptedBackEnd> backEnd_;
};

TEST_F(RatingTest, StarsLightUpToThePressedOneAndEnableTheSubmitButton) {
    rate_->OpenStars();
    frames(1);
    EXPECT_TRUE(rate_->open());
    EXPECT_EQ(state(), "Stars");
    EXPECT_EQ(litStars(), std::vector<bool>(5, false));
    EXPECT_FALSE(rate_->starSubmitButton->interactable) << "nothing chosen yet";

    pressStar(2);
    EXPECT_EQ(litStars(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(rate_->starCount, 3);
    EXPECT_TRUE(rate_->starSubmitButton->interactable);
    // A lower star after a higher one replaces the count instead of adding to it: stars two and
    // three go dark and 3 becomes 1.
    pressStar(0);
    EXPECT_EQ(litStars(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(rate_->starCount, 1);
}

TEST_F(RatingTest, FourStarsOpenTheCommentFormAndFiveTheStorePage) {
    prefs().setString("store", "googleplay");
    rate_->OpenStars();
    frames(1);
    pressStar(3);
    rate_->SubmitStars();
    frames(1);
    EXPECT_EQ(state(), "Comment");
    EXPECT_TRUE(rate_->messageField->gameObject().activeInHierarchy());
    EXPECT_FALSE(rate_->StarsPopUp->activeSelf());
    EXPECT_TRUE(rate_->open());
    EXPECT_FALSE(rate_->starSubmitButton->interactable) << "not pressable after a submission";
    // Four stars alone neither mark the game as rated nor open a page, so the dialog can be closed
    // here and used again below.
    EXPECT_FALSE(prefs().hasKey("Rate"));
    EXPECT_TRUE(device().openedUrls().empty());

    // Closed without sending: the next opening starts on the stars page again.
    rate_->CloseComment();
    EXPECT_FALSE(rate_->open());
    EXPECT_FALSE(rate_->gameObject().activeSelf());
    rate_->OpenStars();
    frames(1);
    EXPECT_EQ(state(), "Stars");
    EXPECT_TRUE(rate_->StarsPopUp->activeInHierarchy());
    pressStar(4);
    rate_->SubmitStars();
    // No frame runs after the submission, so SubmitStars itself writes the mark, opens the page
    // and closes the dialog.
    EXPECT_EQ(prefs().getInt("Rate"), 1);
    EXPECT_EQ(device().openedUrls(), std::vector<std::string>{"market://details?id=com.velmora.shredder"});
    EXPECT_FALSE(rate_->open());
    EXPECT_FALSE(rate_->starSubmitButton->interactable);
}

TEST_F(RatingTest, TheStoreLinkFollowsTheStoreOfTheBuild) {
    struct Case {
        const char* store;  // nullptr: no "store" preference
        const char* link;
    };
    // The first three stores build their links from their own fields, the apple one from both host
    // and id. A store without a link form of its own, such as huawei, and a missing preference
    // both give webPageUrl unchanged.
    const Case cases[] = {
        {"googleplay", "market://details?id=com.velmora.shredder"},
        {"amazon", "amzn://apps/android?asin=B07SHRED42"},
        {"apple", "itms-apps://itunes.apple.com/app/id1478523690"},
        {"huawei", "https://velmora.example/shredder"},
        {nullptr, "https://velmora.example/shredder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store ? c.store : "(none)");
        // The cases share one set of preferences. If the last one did not delete the key, it would
        // still read huawei and get the same link, and the missing preference would go untested.
        if (c.store) prefs().setString("store", c.store);
        else prefs().deleteKey("store");
        EXPECT_EQ(rate_->internalAppLink(), c.link);
    }
}

TEST_F(RatingTest, ACommentIsSentWithTheStarsAndOnlyAnAcceptedOneEndsTheRating) {
    backEnd_ = std::make_unique<backendtest::ScriptedBackEnd>("5b0c9e2f7a61d384", "e17a4c02b9d35f68");
    struct Case {
        std::string url;
        bool rated;
    };
    // The unreachable address comes first because preferences survive connect: a Rate mark left by
    // the accepted comment would make the failing case look rated.
    const Case cases[] = {{"http://127.0.0.1:1/", false}, {backEnd_->url("/ok"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        connect(c.url);
        rate_->OpenStars();
        frames(1);
        pressStar(2);
        rate_->SubmitStars();
        frames(1);
        rate_->messageField->setText("More machines, please");
        rate_->SubmitComment();
        EXPECT_FALSE(rate_->open()) << "the form closes at once";
        // An active count of zero means that the request has ended, whether it failed or was
        // answered. Only then is the presence of the Rate mark settled.
        ASSERT_TRUE(platformtest::pumpUntil(eng(), http(), [&] { return http().activeCount() == 0; }));
        EXPECT_EQ(prefs().hasKey("Rate"), c.rated);
    }
    // One request in total: the unreachable case left nothing at this server, and the client sent
    // nothing besides the comment.
    const auto requests = backEnd_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/ok/feed/submit");
    // The body is unpacked from the outside in: percent-decoding, then decryption with a key
    // generated from the device text, then removal of control characters, which would otherwise
    // spoil the exact comparison.
    const std::string body = VelmoraAES::RemoveControlCharacters(
        VelmoraAES::AesDecrypt(backendtest::percentDecoded(requests[0].body), VelmoraAES::GenerateKey("menu-test-device").text)
            .text);
    // Index 2 is the third star, and the rating travels as a string, not a number. The text is
    // compared exactly, so the order of the fields counts too.
    EXPECT_EQ(body, R"({"rating":"3","msg":"More machines, please","app_version":"1.0.0"})");
}

}  // namespace
