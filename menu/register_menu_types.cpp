/*
 * Enters the menu's component types in the type registry under string names. Each block adds one
 * type and chains its entries: fields pair a name with a data member, operations pair a name with
 * a method that can be invoked by that name. The compiler checks the member pointers but not the
 * strings, so renaming a member leaves its registered name as it was, and a mistyped string still
 * compiles. Registration has to come before any lookup of these types by name.
 */
#include "menu/register_menu_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/dropdown.h"
#include "menu/gdpr_compliance.h"
#include "menu/coin_reward_show.h"
#include "menu/confetti_burst.h"
#include "menu/level_button.h"
#include "menu/menu.h"
#include "menu/physical_size_ui.h"
#include "menu/player_prefs_dependent.h"
#include "menu/popup.h"
#include "menu/rate_us.h"
#include "menu/safe_area_handler.h"
#include "menu/simple_ddl.h"
#include "shredder/environment.h"
#include "shredder/tutorial.h"

namespace ShredderGame {

void registerMenuTypes(engine::TypeRegistry& registry) {
    // The order of levelButtons matters: coinsEarned takes the entry after the unlocked index, so
    // with level 2 unlocked it tests the price of entry 3. Unset popup, rateUs, tutorial or
    // celebration references make the play handlers skip that part. Those handlers have no entry
    // here because followPlay attaches them to the game's events in code.
    registry.add<Menu>("Menu")
        .field("storeSource", &Menu::storeSource)
        .field("isDebug", &Menu::isDebug)
        .field("dropDown", &Menu::dropDown)
        .field("settings", &Menu::settings)
        .field("popup", &Menu::popup)
        .field("rateUs", &Menu::rateUs)
        .field("tutorial", &Menu::tutorial)
        .field("celebration", &Menu::celebration)
        .field("menuItems", &Menu::menuItems)
        .field("gameItems", &Menu::gameItems)
        .field("tutorialEnv", &Menu::tutorialEnv)
        .field("environments", &Menu::environments)
        .field("levelButtons", &Menu::levelButtons)
        .field("languageEn", &Menu::languageEn)
        .field("currentLevel", &Menu::currentLevel)
        .operation("ToggleSettings", &Menu::ToggleSettings)
        .operation("ToggleSettingsClose", &Menu::ToggleSettingsClose)
        .operation("ToggleChangeLange", &Menu::ToggleChangeLange)
        .operation("SetupLevelButtons", &Menu::SetupLevelButtons)
        .operation("LoadTutorial", &Menu::LoadTutorial)
        .operation("LoadShredder", &Menu::LoadShredder)
        .operation("ActivateLevel", &Menu::ActivateLevel)
        .operation("NotifyUnlock", &Menu::NotifyUnlock)
        .operation("DestroyEnvironment", &Menu::DestroyEnvironment)
        .operation("CycleCamera", &Menu::CycleCamera)
        .operation("ToggleDropDown", &Menu::ToggleDropDown);

    // Only fields are listed, so nothing in this component can be invoked by name through these
    // entries.
    registry.add<CoinRewardShow>("CoinRewardShow")
        .field("labelTemplate", &CoinRewardShow::labelTemplate)
        .field("counter", &CoinRewardShow::counter)
        .field("riseTime", &CoinRewardShow::riseTime)
        .field("riseHeight", &CoinRewardShow::riseHeight)
        .field("flyTime", &CoinRewardShow::flyTime)
        .field("pulseTime", &CoinRewardShow::pulseTime)
        .field("pulseScale", &CoinRewardShow::pulseScale);

    // Burst has no operation entry; Menu::coinsEarned calls it directly through the menu's
    // celebration reference.
    registry.add<ConfettiBurst>("ConfettiBurst")
        .field("pieceTemplate", &ConfettiBurst::pieceTemplate)
        .field("colors", &ConfettiBurst::colors)
        .field("count", &ConfettiBurst::count)
        .field("lifetime", &ConfettiBurst::lifetime)
        .field("speed", &ConfettiBurst::speed)
        .field("gravity", &ConfettiBurst::gravity);

    // A balance equal to coinsRequired is enough for the menu to offer the level: 500 coins cover
    // a price of 500. That check finds the button by its place in the menu's levelButtons, not by
    // levelIndex, so the two need to agree.
    registry.add<LevelButton>("LevelButton")
        .field("sprite", &LevelButton::sprite)
        .field("coinsRequired", &LevelButton::coinsRequired)
        .field("levelIndex", &LevelButton::levelIndex)
        .field("revolutionsPerMinute", &LevelButton::revolutionsPerMinute)
        .field("button", &LevelButton::button)
        .field("lockRect", &LevelButton::lockRect)
        .field("lockMask", &LevelButton::lockMask)
        .field("lockButton", &LevelButton::lockButton)
        .field("price", &LevelButton::price)
        .field("halo", &LevelButton::halo)
        .field("image", &LevelButton::image)
        .field("levelText", &LevelButton::levelText)
        .field("coinsText", &LevelButton::coinsText)
        .field("revolutionsPerMinuteText", &LevelButton::revolutionsPerMinuteText)
        .operation("Lock", &LevelButton::Lock)
        .operation("Upcoming", &LevelButton::Upcoming)
        .operation("Unlock", &LevelButton::Unlock)
        .operation("Activate", &LevelButton::Activate);

    // ShowPopup takes texts and callbacks and is called from code, as the tutorial message does;
    // ClosePopup needs no arguments and can be bound by name.
    registry.add<Popup>("Popup")
        .field("animator", &Popup::animator)
        .field("titleText", &Popup::titleText)
        .field("messageText", &Popup::messageText)
        .field("okText", &Popup::okText)
        .field("cancelText", &Popup::cancelText)
        .field("okButton", &Popup::okButton)
        .field("cancelButton", &Popup::cancelButton)
        .field("adButton", &Popup::adButton)
        .operation("ClosePopup", &Popup::ClosePopup);

    // Two of these fields change during play. The menu sets secondsOfPlay to infinity when it
    // opens the prompt, so the configured time applies once, and OpenStars resets starCount to 0,
    // so a preset count does not survive opening. RateUsPopUp may stay unset, in which case the
    // component's own object is shown and hidden.
    registry.add<RateUs>("RateUs")
        .field("animator", &RateUs::animator)
        .field("stars", &RateUs::stars)
        .field("starSubmitButton", &RateUs::starSubmitButton)
        .field("messageField", &RateUs::messageField)
        .field("secondsOfPlay", &RateUs::secondsOfPlay)
        .field("RateUsPopUp", &RateUs::RateUsPopUp)
        .field("StarsPopUp", &RateUs::StarsPopUp)
        .field("googleplayBundleId", &RateUs::googleplayBundleId)
        .field("amazonAsinId", &RateUs::amazonAsinId)
        .field("iosAppId", &RateUs::iosAppId)
        .field("appStoreHost", &RateUs::appStoreHost)
        .field("webPageUrl", &RateUs::webPageUrl)
        .field("starCount", &RateUs::starCount)
        .operation("OpenStars", &RateUs::OpenStars)
        .operation("StarRate", &RateUs::StarRate)
        .operation("SubmitStars", &RateUs::SubmitStars)
        .operation("CloseStars", &RateUs::CloseStars)
        .operation("GoToComment", &RateUs::GoToComment)
        .operation("SubmitComment", &RateUs::SubmitComment)
        .operation("CloseComment", &RateUs::CloseComment);

    registry.add<GDPRCompliance>("GDPRCompliance")
        .field("termsOfServiceUrl", &GDPRCompliance::termsOfServiceUrl)
        .operation("acceptClicked", &GDPRCompliance::acceptClicked)
        .operation("termsAndServiceClicked", &GDPRCompliance::termsAndServiceClicked);

    // The test runs from start(), so these fields must hold their values before then. With
    // valueType Int, condition GreaterThan and value "10", a stored 11 fires onValid and a stored
    // 10 fires onInvalid.
    registry.add<PlayerPrefsDependent>("PlayerPrefsDependent")
        .field("valueType", &PlayerPrefsDependent::valueType)
        .field("condition", &PlayerPrefsDependent::condition)
        .field("key", &PlayerPrefsDependent::key)
        .field("value", &PlayerPrefsDependent::value)
        .field("onValid", &PlayerPrefsDependent::onValid)
        .field("onInvalid", &PlayerPrefsDependent::onInvalid);

    // For the Bottom dimension sizeInInches has no effect, since that edge takes the default of
    // 25/72 inch, which is 50 pixels at 144 pixels per inch.
    registry.add<PhysicalSizeUI>("PhysicalSizeUI")
        .field("dimension", &PhysicalSizeUI::dimension)
        .field("frameDelay", &PhysicalSizeUI::frameDelay)
        .field("sizeInInches", &PhysicalSizeUI::sizeInInches);

    // This type lives in another namespace, but its registered name leaves the namespace out, so
    // the short name must stay unique in the registry.
    registry.add<Velmora::UI::SafeAreaHandler>("SafeAreaHandler")
        .field("safeAreaChanged", &Velmora::UI::SafeAreaHandler::safeAreaChanged);

    registry.add<SimpleDDL>("SimpleDDL")
        .field("moving", &SimpleDDL::moving)
        .field("closed", &SimpleDDL::closed)
        .operation("Toggle", &SimpleDDL::Toggle);
}

}  // namespace ShredderGame
