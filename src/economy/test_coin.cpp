/*
 * Overwrites the saved coins at every Awake with a positive value; zero or a negative one leaves
 * the balance alone.
 */
#include "economy/test_coin.h"

#include "platform/core/class_builder.h"
#include "platform/store/player_prefs.h"
#include "state/saved_keys.h"

namespace pp {

PP_DEFINE_COMPONENT(TestCoin)

void TestCoin::Describe(ClassBuilder<TestCoin>& c) {
  c.Field("firstCoin", &TestCoin::firstCoin);
}

void TestCoin::Awake() {
  if (firstCoin > 0) PlayerPrefs::SetInt(SavedKeys::kCoins, firstCoin);
}

}  // namespace pp
