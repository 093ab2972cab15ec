// The knife shop on the shipped scene: buying with exact coins, a refusal one coin short,
// selecting an owned knife, the preview, the back key, and the buy box the hint opens.
#include "economy/coin_script.h"
#include "game_fixture.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/scene_loader.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "scene/game_manager.h"
#include "state/modules.h"
#include "state/saved_keys.h"
#include "targets/rotate_weapon.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

// Each shop entry is reached in two ways: by its object name, the bare number "1", when it is
// tapped, and by its id, "knife1", when its state is read.
class ShopTest : public GameTest {
 protected:
  void OpenShop() {
    Click("ButtonManager.KnifeCustomize");
    ASSERT_TRUE(gm().knifeShop->activeSelf());
  }
  // ClickNamed finds active objects only, so the shop has to be open first.
  void TapKnife(int k) { ClickNamed(std::to_string(k)); }
  std::string Message() const {
    return host->world().Find("Message")->GetComponent<Text>()->text;  // the shop's message
  }
  // The sprite's name tells which knife is held: "knife_1" for knife 1.
  std::string HeldKnife() const { return thrower().GetComponent<SpriteRenderer>()->sprite->name; }
  std::string Preview() const {
    return Object("knifeShop")
        ->transform()
        .GetChild(2)
        ->gameObject()
        ->GetComponent<Image>()
        ->sprite->name;
  }
  bool Outlined(int k) const {
    return Object("knife" + std::to_string(k))->GetComponent<Outline>()->enabled();
  }
  // A silhouette is the icon, child 0 of the entry, tinted black; the red channel alone decides
  // here.
  bool Silhouette(int k) const {
    return Object("knife" + std::to_string(k))
               ->transform()
               .GetChild(0)
               ->gameObject()
               ->GetComponent<Image>()
               ->color.r == 0;
  }
};

TEST_F(ShopTest, AFreshPlayerOwnsKnifeZeroAndSeesTheOthersAsSilhouettesWithPrices) {
  Launch();
  OpenShop();
  // The fallback is 0, so reading 1 proves that the key was really written for a new player.
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::KnifeOwned(0), 0), 1);
  EXPECT_TRUE(Outlined(0));
  EXPECT_FALSE(Silhouette(0));
  // Knives 1 to 9 are all unowned here; child 1 of an entry is its price tag, which shows until
  // the knife is bought.
  for (int k = 1; k < 10; ++k) {
    EXPECT_TRUE(Silhouette(k)) << k;
    EXPECT_FALSE(Outlined(k)) << k;
    EXPECT_TRUE(
        Object("knife" + std::to_string(k))->transform().GetChild(1)->gameObject()->activeSelf());
  }
}

// Knife 1 costs 50: the tap at 49 coins must leave the balance, the owned key and the selection
// alone, and the same tap at 50 must change all three.
TEST_F(ShopTest, ExactCoinsBuySelectAndHoldTheKnifeOneShortChangesNoKey) {
  Launch({.coins = 49});
  OpenShop();
  TapKnife(1);
  EXPECT_EQ(Message(), "YOU NEED 50");
  EXPECT_EQ(Preview(), "knife_1") << "the player sees the knife before paying";
  EXPECT_EQ(Coins(), 49);
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::KnifeOwned(1), 0), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::kKnifeSel, 0), 0);

  // The missing coin is written straight to the saved key while the shop stays open, so the second
  // tap must read the balance afresh rather than use one kept from opening.
  PlayerPrefs::SetInt(SavedKeys::kCoins, 50);
  TapKnife(1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(CounterText(), "0");
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::KnifeOwned(1), 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::kKnifeSel, 0), 1);
  EXPECT_FALSE(Object("knife1")->transform().GetChild(1)->gameObject()->activeSelf())
      << "the price tag goes";
  EXPECT_EQ(Message(), "SELECTED") << "a purchase replaces the price asked before";
  // The purchase leaves an effect object in the scene, placed on the bought entry, whose nested
  // text shows the price as a loss.
  GameObject* effect = host->world().Find("ReductCoin");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().GetChild(0)->GetChild(0)->gameObject()->GetComponent<Text>()->text,
            "-50");
  EXPECT_TRUE(
      effect->transform().position().ApproxEquals(Object("knife1")->transform().position()));
  EXPECT_EQ(HeldKnife(), "knife_1");
  EXPECT_TRUE(Outlined(1));
  EXPECT_FALSE(Outlined(0));
  EXPECT_FALSE(Silhouette(1));

  // Knife 0 is owned already, so the tap only selects it; with the balance at 0, a second charge
  // could not pass unnoticed as a purchase.
  TapKnife(0);
  EXPECT_EQ(Message(), "SELECTED");
  EXPECT_EQ(HeldKnife(), "knife_0");
  EXPECT_EQ(Coins(), 0);
}

TEST_F(ShopTest, ASpinningKnifeSpinsInThePreviewOthersStandTilted) {
  // Knife 8 is saved as owned, so tapping it selects it without any coins.
  Launch({.prefs = {{"KnifeSel8", 1}}});
  OpenShop();
  GameObject* preview = Object("knifeShop")->transform().GetChild(2)->gameObject();
  TapKnife(8);
  EXPECT_NE(preview->GetComponent<RotateWeapon>(), nullptr);
  TapKnife(0);
  // Gives the spin component a frame to go before it is looked up again.
  Frames(1);
  EXPECT_EQ(preview->GetComponent<RotateWeapon>(), nullptr);
  EXPECT_FLOAT_EQ(preview->transform().localEulerAngles.z, 47);
}

TEST_F(ShopTest, TheBackKeyClosesTheShopAndNothingElse) {
  Launch();
  OpenShop();
  Wait(0.4f);
  // The key is only queued here; the next frame delivers it.
  host->QueueBack();
  Frames(1);
  Wait(0.3f);
  EXPECT_FALSE(gm().knifeShop->activeSelf());
  EXPECT_FALSE(gm().QuitGame->activeSelf()) << "the game manager leaves the back key to the shop";
}

TEST_F(ShopTest, AfterTheCloseButtonTheBackKeyIsTheMenusAgain) {
  Launch();
  // Taken after the launch as a baseline, so that only what the visits and the back key add is
  // compared.
  const size_t wiringBefore = MissingWiringCount();
  // Two visits, so that anything the first close leaves behind has a second opening and closing to
  // show itself.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    OpenShop();
    Wait(0.4f);
    ClickNamed("BackBTN");
    Wait(0.6f);
    ASSERT_FALSE(gm().knifeShop->activeSelf());
  }
  host->QueueBack();
  Frames(1);
  Wait(0.3f);
  EXPECT_TRUE(gm().QuitGame->activeSelf()) << "the back key on the title asks to quit";
  EXPECT_EQ(MissingWiringCount(), wiringBefore) << "a closed shop does not look for its button";
}

TEST_F(ShopTest, ACoinThatMakesAKnifeAffordableOffersTheFirstUnownedOneInTheBuyBox) {
  // One coin short of 150: the coin that lands makes 149 + 1 = 150, enough for knife 2 at 100 and
  // knife 3 at 150.
  Launch({.coins = 149, .prefs = {{"KnifeSel1", 1}}});
  GameObject* coin =
      host->world().Instantiate(*host->loader().Template("coin", nullptr), Object("coinFlight"));
  ASSERT_NE(coin, nullptr);
  // The coin counts only once it has flown to the counter, so the balance and the box are checked
  // after the wait.
  Wait(1.2f);
  EXPECT_EQ(Coins(), 150);
  ASSERT_TRUE(Object("boxBuyKnife")->activeSelf());
  EXPECT_EQ(Modules::knifeName, "2") << "knife 1 is owned; 2 and 3 are affordable, 2 comes first";
  EXPECT_EQ(Modules::knifeCost, 100);
  // Buying from the box also selects and equips the knife, and takes the offered price: 150 - 100
  // = 50.
  Click("ButtonManager.BuyKnife");
  EXPECT_FALSE(Object("boxBuyKnife")->activeSelf());
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::kKnifeSel, 0), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::KnifeOwned(2), 0), 1);
  EXPECT_EQ(HeldKnife(), "knife_2");
}

}  // namespace
}  // namespace pp
