#pragma once
// Class-wide shared state of the running game: scene objects and content lists the game manager
// publishes at start-up, counters and thresholds several components consult, the avatar choice
// of this run and the score server's addresses. Nothing here is saved; every process starts from
// the initial values (Reset restores them, which tests use to simulate a restart).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/components/asset_traits.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "state/index_level_fruits.h"
#include "state/level_badge.h"
#include "state/level_cocktail.h"

namespace pp {

struct StaticTypeInfo;
class StaticBuilder;

class Modules {
 public:
  Modules() = delete;

  // Scene objects and content lists, published by the game manager.
  static std::vector<Ref<GameObject>> listFriuts;  // fruit templates; position = fruit kind
  static std::vector<Ref<GameObject>> listBooms;   // bomb templates; position = bomb kind
  static std::vector<IndexLevelFruits> listIndexFruits;
  static std::vector<IndexLevelFruits> listIndexBooms;
  static std::vector<LevelCocktail> listLevelCocktail;  // rising `level`
  static std::vector<LevelBadge> listLevelBadge;        // rising `level`
  static Ref<GameObject> barCocktail;
  static Ref<GameObject> boxCocktail;
  static Ref<GameObject> barXSpeed;
  static Ref<GameObject> boxFailed;
  static Ref<GameObject> myBadge;
  static Ref<GameObject> interPopupBox;
  static Ref<GameObject> playWow;  // carries the RandomWowAudio
  static Ref<GameObject> effectExlosion;
  static Ref<GameObject> FBController;  // empty while no Facebook controller exists

  // Play state.
  static int TotalFruit;  // fruits (not bombs) placed in the container now in play
  static int xSpeed;      // score and level-bar multiplier: 1, or 3 during the speed boost
  static int timeChangeBG;
  static int countTimeChangeBG;
  static int timePlayWow;  // scoring throws in a row that play a cheer

  // Revive and reward state.
  static int timeWatchAdAllow;
  static int countTimeAdAllow;
  static int countTimeRebornCoin;  // coin revives since the last new level (CoinRevivePrice)
  static int countReviveLevel;     // revives (coins or video) in the level now in play
  static int typeReward;           // what the next video pays (state/reward_kind.h)
  static int timeReward;
  static int timeInterAdShow;
  static int countTimeInterAd;
  static float oldTime;

  // Knife offer, cocktail and badge progress.
  static std::string knifeName;
  static int knifeCost;
  static std::vector<SpritePtr> listCocktailNow;
  static int oldIndexBadge;

  // Player profile for the running process.
  static int indexAvatar;
  static int useMyAvatar;
  static TexturePtr imageAvatar;
  static std::string myFBId;
  static std::string myFBName;
  static std::string myFBAvatarLink;
  static SpritePtr myFBAvatar;

  // Network settings and addresses.
  static float requestTime;
  static float maxTime;
  static int maxScoreGet;
  static std::string linkGetMyScore;
  static std::string linkGetScores;
  static std::string linkPostScore;
  static std::string linkGetAvatar;
  static std::string linkIconGame;
  static std::string linkStoreNow;

  // True from 22 to 27 December (local date), both included.
  static bool CheckChristmas();

  // Every field back at its initial value, as at the start of a process.
  static void Reset();
  // The score server's base address ("scoreServer"), the cross-promotion picture
  // ("linkIconGame") and the store link ("linkStoreNow") from the settings; absent settings
  // keep the built-in defaults. Part of setting up a process, before the scene starts.
  static void ApplySettings(const nlohmann::json& settings);
  static const StaticTypeInfo& StaticType();
  // The driver reaches every shared operation as `Modules.NAME`, wherever the code that does the
  // work lives: the owning folders add theirs here when the program starts.
  static void AddOperations(void (*describe)(StaticBuilder&));

 protected:
  // Progress kept by the operations of the cheer streak (sound), the cocktail schedule (mixer)
  // and the badges (ranking), which derive from Modules.
  static int countPlayWow;
  static SpritePtr cocktailNext;
  static float processCocktail;
  static bool endProcess;
  static int oldIndexFinal;
  static bool firstTime;
  static bool firstTimeBadge;

 private:
  static StaticTypeInfo& Info();
  static void Describe(StaticBuilder& s);
};

}  // namespace pp
