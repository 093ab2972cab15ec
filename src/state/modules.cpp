/*
 * Owns the class-wide state of the running game and publishes it by name to a registered type
 * description. Reset fills in the initial values while the program's statics are being
 * initialised, and ApplySettings may then overlay the addresses, so a later Reset has to be
 * followed by ApplySettings again to get configured addresses back. Describe lists the same fields
 * for the description that Info builds on first use and AddOperations extends. A new field
 * therefore needs a definition, a line in Reset and a line in Describe.
 */
#include "state/modules.h"

#include <nlohmann/json.hpp>

#include "platform/core/static_builder.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "state/score_endpoints.h"

namespace pp {

namespace {

constexpr const char* kDefaultIconGame = "http://127.0.0.1:8088/promo/pulp-parade.png";
constexpr const char* kDefaultStoreNow = "https://example.com/pulp-parade";
// Replaces the four links together, so they agree on one server. The two transfer addresses that
// FromBase also builds are not kept here.
void SetLinks(std::string_view base) {
  const ScoreEndpoints e = ScoreEndpoints::FromBase(base);
  Modules::linkGetMyScore = e.getMyScore;
  Modules::linkGetScores = e.getScores;
  Modules::linkPostScore = e.postScore;
  Modules::linkGetAvatar = e.getAvatar;
}

}  // namespace

// Statics in one source file are constructed in the order they are written. A vector or string
// defined below the Reset call would be constructed after Reset had already written to it.
std::vector<Ref<GameObject>> Modules::listFriuts;
std::vector<Ref<GameObject>> Modules::listBooms;
std::vector<IndexLevelFruits> Modules::listIndexFruits;
std::vector<IndexLevelFruits> Modules::listIndexBooms;
std::vector<LevelCocktail> Modules::listLevelCocktail;
std::vector<LevelBadge> Modules::listLevelBadge;
Ref<GameObject> Modules::barCocktail;
Ref<GameObject> Modules::boxCocktail;
Ref<GameObject> Modules::barXSpeed;
Ref<GameObject> Modules::boxFailed;
Ref<GameObject> Modules::myBadge;
Ref<GameObject> Modules::interPopupBox;
Ref<GameObject> Modules::playWow;
Ref<GameObject> Modules::effectExlosion;
Ref<GameObject> Modules::FBController;
int Modules::TotalFruit;
int Modules::xSpeed;
int Modules::timeChangeBG;
int Modules::countTimeChangeBG;
int Modules::timePlayWow;
int Modules::timeWatchAdAllow;
int Modules::countTimeAdAllow;
int Modules::countTimeRebornCoin;
int Modules::countReviveLevel;
int Modules::typeReward;
int Modules::timeReward;
int Modules::timeInterAdShow;
int Modules::countTimeInterAd;
float Modules::oldTime;
std::string Modules::knifeName;
int Modules::knifeCost;
std::vector<SpritePtr> Modules::listCocktailNow;
int Modules::oldIndexBadge;
int Modules::indexAvatar;
int Modules::useMyAvatar;
TexturePtr Modules::imageAvatar;
std::string Modules::myFBId;
std::string Modules::myFBName;
std::string Modules::myFBAvatarLink;
SpritePtr Modules::myFBAvatar;
float Modules::requestTime;
float Modules::maxTime;
int Modules::maxScoreGet;
std::string Modules::linkGetMyScore;
std::string Modules::linkGetScores;
std::string Modules::linkPostScore;
std::string Modules::linkGetAvatar;
std::string Modules::linkIconGame;
std::string Modules::linkStoreNow;
int Modules::countPlayWow;
SpritePtr Modules::cocktailNext;
float Modules::processCocktail;
bool Modules::endProcess;
int Modules::oldIndexFinal;
bool Modules::firstTime;
bool Modules::firstTimeBadge;

// The one list of initial values; it runs at static initialisation, after the definitions above.
void Modules::Reset() {
  listFriuts.clear();
  listBooms.clear();
  listIndexFruits.clear();
  listIndexBooms.clear();
  listLevelCocktail.clear();
  listLevelBadge.clear();
  // Going through addresses lets one assignment empty every scene reference. A reference left out
  // of this list would keep its old object across a Reset.
  for (Ref<GameObject>* r : {&barCocktail, &boxCocktail, &barXSpeed, &boxFailed, &myBadge,
                             &interPopupBox, &playWow, &effectExlosion, &FBController})
    *r = nullptr;
  TotalFruit = 0;
  xSpeed = 1;
  timeChangeBG = 1;
  countTimeChangeBG = 0;
  timePlayWow = 8;
  countPlayWow = 0;
  timeWatchAdAllow = 15;
  countTimeAdAllow = 0;
  // With no revives counted, CoinRevivePrice gives 10 + 10 * 0 = 10; after two it would give 30.
  countTimeRebornCoin = 0;
  countReviveLevel = 0;
  // Zero equals kRewardRevive, so the initial state already names a real reward kind and cannot be
  // read as "none chosen".
  typeReward = 0;
  timeReward = 0;
  timeInterAdShow = 1;
  countTimeInterAd = 0;
  oldTime = 0;
  // Gives the one-character string "0", not an empty name.
  knifeName.assign(1, '0');
  knifeCost = 0;
  listCocktailNow.clear();
  cocktailNext = nullptr;
  processCocktail = 0;
  endProcess = false;
  oldIndexFinal = 0;
  firstTime = true;
  oldIndexBadge = 0;
  firstTimeBadge = true;
  // Built-in avatars count from 1, so zero would name none of them.
  indexAvatar = 1;
  useMyAvatar = 0;
  imageAvatar = nullptr;
  myFBId.clear();
  myFBName.clear();
  myFBAvatarLink.clear();
  myFBAvatar = nullptr;
  requestTime = 0.1f;
  maxTime = 10;
  maxScoreGet = 30;
  // Drops any addresses taken from the settings, along with the two links below.
  SetLinks(kDefaultScoreServer);
  linkIconGame = kDefaultIconGame;
  linkStoreNow = kDefaultStoreNow;
}

namespace {
// The comma expression exists to run Reset during static initialisation. Initialisers in other
// source files have no fixed order against this one, so a value they store in these fields can be
// wiped here.
[[maybe_unused]] const bool pp_modules_initialised = (Modules::Reset(), true);
}  // namespace

void Modules::ApplySettings(const nlohmann::json& settings) {
  // Points into `settings` without copying, so the result is good only while that object lives
  // unchanged. A key holding something other than a string, such as the number 5, gives nullptr
  // just like a missing key.
  auto text = [&settings](const char* key) -> const std::string* {
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  // The three keys are independent: a new base moves the score links but leaves the icon and store
  // links alone. A key that is skipped keeps the current value, which after an earlier call need
  // not be the default.
  if (const std::string* base = text(kScoreServerSetting)) SetLinks(*base);
  if (const std::string* icon = text("linkIconGame")) linkIconGame = *icon;
  if (const std::string* store = text("linkStoreNow")) linkStoreNow = *store;
}

bool Modules::CheckChristmas() {
  // One reading of the clock supplies both month and day, so they cannot come from different sides
  // of midnight. The year is not looked at.
  const LocalDateTime now = Device::Now();
  return now.month == 12 && now.day >= 22 && now.day < 28;
}

// The names are plain strings, so renaming a member does not rename what users of the description
// look up. Being a member, this function can also hand out the protected progress fields.
void Modules::Describe(StaticBuilder& s) {
  s.Field("listFriuts", &listFriuts);
  s.Field("listBooms", &listBooms);
  s.Field("listIndexFruits", &listIndexFruits);
  s.Field("listIndexBooms", &listIndexBooms);
  s.Field("listLevelCocktail", &listLevelCocktail);
  s.Field("listLevelBadge", &listLevelBadge);
  s.Field("barCocktail", &barCocktail);
  s.Field("boxCocktail", &boxCocktail);
  s.Field("barXSpeed", &barXSpeed);
  s.Field("boxFailed", &boxFailed);
  s.Field("myBadge", &myBadge);
  s.Field("interPopupBox", &interPopupBox);
  s.Field("playWow", &playWow);
  s.Field("effectExlosion", &effectExlosion);
  s.Field("FBController", &FBController);
  s.Field("TotalFruit", &TotalFruit);
  s.Field("xSpeed", &xSpeed);
  s.Field("timeChangeBG", &timeChangeBG);
  s.Field("countTimeChangeBG", &countTimeChangeBG);
  s.Field("timePlayWow", &timePlayWow);
  s.Field("countPlayWow", &countPlayWow);
  s.Field("timeWatchAdAllow", &timeWatchAdAllow);
  s.Field("countTimeAdAllow", &countTimeAdAllow);
  s.Field("countTimeRebornCoin", &countTimeRebornCoin);
  s.Field("countReviveLevel", &countReviveLevel);
  s.Field("typeReward", &typeReward);
  s.Field("timeReward", &timeReward);
  s.Field("timeInterAdShow", &timeInterAdShow);
  s.Field("countTimeInterAd", &countTimeInterAd);
  s.Field("oldTime", &oldTime);
  s.Field("knifeName", &knifeName);
  s.Field("knifeCost", &knifeCost);
  s.Field("listCocktailNow", &listCocktailNow);
  s.Field("cocktailNext", &cocktailNext);
  s.Field("processCocktail", &processCocktail);
  s.Field("endProcess", &endProcess);
  s.Field("oldIndexFinal", &oldIndexFinal);
  s.Field("firstTime", &firstTime);
  s.Field("oldIndexBadge", &oldIndexBadge);
  s.Field("firstTimeBadge", &firstTimeBadge);
  s.Field("indexAvatar", &indexAvatar);
  s.Field("useMyAvatar", &useMyAvatar);
  s.Field("imageAvatar", &imageAvatar);
  s.Field("myFBId", &myFBId);
  s.Field("myFBName", &myFBName);
  s.Field("myFBAvatarLink", &myFBAvatarLink);
  s.Field("myFBAvatar", &myFBAvatar);
  s.Field("requestTime", &requestTime);
  s.Field("maxTime", &maxTime);
  s.Field("maxScoreGet", &maxScoreGet);
  s.Field("linkGetMyScore", &linkGetMyScore);
  s.Field("linkGetScores", &linkGetScores);
  s.Field("linkPostScore", &linkPostScore);
  s.Field("linkGetAvatar", &linkGetAvatar);
  s.Field("linkIconGame", &linkIconGame);
  s.Field("linkStoreNow", &linkStoreNow);
  s.Op("CheckChristmas", &CheckChristmas);
  s.Op("Reset", &Reset);
}

StaticTypeInfo& Modules::Info() {
  // Built on the first call, so whichever static initialiser arrives first, here or in another
  // source file, gets a description with the fields already in it.
  static StaticTypeInfo info = [] {
    StaticTypeInfo t;
    t.name = "Modules";
    StaticBuilder b(t);
    Describe(b);
    return t;
  }();
  // Registers the address of the lasting static, not of the lambda's local `t`, which is gone by
  // now. The second static keeps later calls from registering it again.
  static const bool added = (StaticTypeInfo::Add(&info), true);
  (void)added;
  return info;
}

const StaticTypeInfo& Modules::StaticType() {
  return Info();
}

void Modules::AddOperations(void (*describe)(StaticBuilder&)) {
  // The builder opens on the description already in use, so new operations join the existing
  // entries. `describe` runs at once and must not be null.
  StaticBuilder b(Info());
  describe(b);
}

namespace {
// Registers the type even if nobody adds operations. If AddOperations ran earlier, this call finds
// the description built and changes nothing.
[[maybe_unused]] const bool pp_modules_registered = (Modules::StaticType(), true);
}  // namespace

}  // namespace pp
