// The coin wallet on the shipped scene: a served drink pays three coins that fly into the counter
// at 0, 0.1 and 0.2 s; only coins count; the label keeps a minus sign.
#include <vector>

#include "economy/coin_script.h"
#include "game_fixture.h"
#include "platform/components/collider_2d.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "state/saved_keys.h"
#include "throwing/knife_script.h"

namespace pp {
namespace {

// Coins in flight are children of one layer, so its child count rises when a coin is spawned and
// falls when one lands.
class WalletTest : public GameTest {
 protected:
  int FlyingCoins() const { return Object("coinFlight")->transform().childCount(); }
};

TEST_F(WalletTest, AServedDrinkSendsThreeCoinsATenthOfASecondApartIntoTheCounter) {
  Launch({.coins = 5});
  EXPECT_EQ(CounterText(), "5");
  GameObject* drink = Object("mixer")->transform().parent()->GetChild(0)->gameObject();
  // The drink is found by its position in the hierarchy; the name check stops the test if the
  // scene's order has changed.
  ASSERT_EQ(drink->name, "Drink");
  drink->SetActive(true);
  std::vector<double> spawned;
  int seen = 0;
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    const int now = FlyingCoins();
    // Each rise of the count records one time per new coin, and a fall only lowers the mark.
    // Counts of 1, 2, 3, 2 give three times. A coin landing in the very frame another spawns would
    // leave the count unchanged and go unseen.
    for (; seen < now; ++seen) spawned.push_back(host->gameTime());
    if (now < seen) seen = now;
  }
  ASSERT_EQ(spawned.size(), 3u);
  // Times are sampled once per frame, hence the tolerance.
  EXPECT_NEAR(spawned[1] - spawned[0], 0.1, 0.02);
  EXPECT_NEAR(spawned[2] - spawned[0], 0.2, 0.02);
  EXPECT_EQ(Coins(), 8);
  EXPECT_EQ(CounterText(), "8");
  EXPECT_EQ(FlyingCoins(), 0);
  EXPECT_FALSE(drink->activeSelf()) << "the drink hides itself when its show ends";
}

TEST_F(WalletTest, OnlyCoinTaggedObjectsAreCreditedAndANegativeBalanceShowsItsSign) {
  Launch({.coins = -3});
  EXPECT_EQ(CounterText(), "-3");
  auto* counter = host->world().FindObjectOfType<CoinScript>();
  // The trigger is called directly with the knife's collider, so the outcome depends on the
  // object's tag and not on a collision taking place.
  counter->OnTriggerEnter2D(*thrower().GetComponent<Collider2D>());
  EXPECT_EQ(Coins(), -3);
  EXPECT_EQ(CounterText(), "-3");
}

TEST_F(WalletTest, TestCoinReplacesTheBalanceWhenCreatedOnlyWithAPositiveValue) {
  // Against a balance of 7, a first value of 500 replaces it, while 0 and -4 leave it at 7. Zero
  // is the boundary case.
  for (auto [first, expected] : {std::pair{500, 500}, {0, 7}, {-4, 7}}) {
    SCOPED_TRACE(first);
    Launch({.coins = 7});
    LoadScene(
        {{"objects",
          {{{"name", "T"}, {"components", {{{"type", "TestCoin"}, {"firstCoin", first}}}}}}}});
    EXPECT_EQ(Coins(), expected);
  }
}

}  // namespace
}  // namespace pp
