#pragma once
// Loads a recipe file and expands its entries. An entry may name a "template" (an entry of the
// file's "templates" object): the template's fields are taken first and the entry's own fields
// override them. Then every string of the form "$name" is replaced by the value of "name" in the
// merged "vars" object, so one template serves many sprites or sounds.
#include <filesystem>
#include <string>
#include <vector>

#include "recipe_json.h"

namespace pp::artgen {

class RecipeBook {
 public:
  // Raises RecipeError naming the file when it is missing or not valid JSON.
  static RecipeBook Load(const std::filesystem::path& file);

  const Json& root() const { return root_; }
  const std::string& fileName() const { return fileName_; }
  // The entries of the list `key` (which may be absent), each expanded.
  std::vector<Json> Entries(const char* key) const;
  Json Expand(const Json& entry) const;

 private:
  Json root_;
  std::string fileName_;
};

// Names become file names: lower-case letters, digits and '_' only.
void CheckName(const std::string& name);

}  // namespace pp::artgen
