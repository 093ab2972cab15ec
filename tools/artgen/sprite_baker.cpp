/*
 * Expands the recipe lists into jobs, has several threads paint and encode them, then flattens the
 * results in job order. Each job has its own slot in the results and errors vectors, so the
 * threads coordinate only through the atomic job counter. Errors wait until the threads have
 * joined, and duplicate names are looked for last.
 */
#include "sprite_baker.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <thread>

#include "art_writer.h"
#include "fruit_cutter.h"
#include "painter.h"

namespace pp::artgen {

BakedSprite SpriteBaker::BakePicture(const Json& recipe) {
  BakedSprite out;
  out.name = RequiredString(recipe, "name");
  CheckName(out.name);
  Vec2 size = ToVec2(Required(recipe, "size"));
  if (size.x < 1 || size.y < 1 || size.x > 2048 || size.y > 2048)
    throw RecipeError("\"size\" must be 1..2048 pixels a side");
  out.image = Canvas(static_cast<int>(size.x), static_cast<int>(size.y));
  // The first key present wins: ppu, then world_w, then world_h. A picture 200 pixels wide with
  // world_w 2 gets 100.
  if (recipe.contains("ppu")) {
    out.ppu = RequiredNumber(recipe, "ppu");
  } else if (recipe.contains("world_w")) {
    out.ppu = size.x / RequiredNumber(recipe, "world_w");
  } else {
    out.ppu = size.y / RequiredNumber(recipe, "world_h");
  }
  // Written as a negation so that NaN fails too; isfinite catches a world size of zero.
  if (!(out.ppu > 0) || !std::isfinite(out.ppu)) throw RecipeError("pixels per unit must be > 0");
  out.pivot = Vec2Or(recipe, "pivot", {0.5f, 0.5f});
  Painter(glyphs_).Draw(out.image, Required(recipe, "layers"));
  return out;
}

std::vector<BakedSprite> SpriteBaker::BakeOne(const Job& job) {
  if (!job.fruit) return {BakePicture(job.recipe)};
  std::string kind = RequiredString(job.recipe, "kind");
  // A copy, because BakePicture requires a name and the recipe is const.
  Json picture = job.recipe;
  picture["name"] = "fruit_" + kind;
  BakedSprite whole = BakePicture(picture);
  whole.juice = ToColor(Required(job.recipe, "juice"));
  FruitHalves halves = FruitCutter(Required(job.recipe, "cut")).Cut(whole.image);
  BakedSprite left{
      whole.name + "_half_l", std::move(halves.left), {0.5f, 0.5f}, whole.ppu, whole.juice, {}};
  BakedSprite right{
      whole.name + "_half_r", std::move(halves.right), {0.5f, 0.5f}, whole.ppu, whole.juice, {}};
  // The halves copy name, scale and juice from whole, so it may be moved only now.
  return {std::move(whole), std::move(left), std::move(right)};
}

std::vector<BakedSprite> SpriteBaker::Bake(const RecipeBook& book) {
  std::vector<Job> jobs;
  for (const char* key : {"fruits", "sprites"}) {
    std::vector<Json> entries = book.Entries(key);
    for (size_t i = 0; i < entries.size(); ++i)
      jobs.push_back({std::move(entries[i]), std::string(key) == "fruits",
                      book.fileName() + ": " + key + "[" + std::to_string(i) + "]"});
  }
  std::vector<std::vector<BakedSprite>> results(jobs.size());
  std::vector<std::string> errors(jobs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // Each index goes to exactly one thread; a thread stops when it draws one past the end.
    for (size_t i; (i = next++) < jobs.size();) {
      try {
        results[i] = BakeOne(jobs[i]);
        for (BakedSprite& s : results[i]) s.png = EncodePng(s.image);
      } catch (const std::exception& e) {
        std::string name = StringOr(jobs[i].recipe, "name", "");
        if (name.empty() && jobs[i].recipe.is_object() &&
            jobs[i].recipe.value("kind", Json()).is_string())
          name = jobs[i].recipe["kind"].get<std::string>();
        errors[i] = jobs[i].where + (name.empty() ? "" : " (" + name + ")") + ": " + e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too: 4 starts three more, 0 or 1 starts none.
  for (int t = 1; t < std::max(1, threads_); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  // The lowest index is reported, whichever thread failed first.
  for (const std::string& e : errors)
    if (!e.empty()) throw RecipeError(e);
  std::vector<BakedSprite> out;
  std::set<std::string> seen;
  for (auto& group : results)
    for (BakedSprite& s : group) {
      // Compares finished names, so a sprite can also clash with a fruit's generated half.
      if (!seen.insert(s.name).second)
        throw RecipeError(book.fileName() + ": sprite \"" + s.name + "\" is defined twice");
      out.push_back(std::move(s));
    }
  return out;
}

}  // namespace pp::artgen
