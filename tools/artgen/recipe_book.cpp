/*
 * Reads a recipe file and turns its entries into self-contained JSON. Loading parses the file and
 * insists on an object at the top; expansion then works on copies, leaving the loaded document
 * unchanged. An entry is first layered over its chain of templates, and variables are replaced
 * only once that chain is complete, so a template can use values the entry supplies.
 */
#include "recipe_book.h"

#include <fstream>

namespace pp::artgen {

namespace {

// Replaces whole strings only: "$size" is looked up, while "a $size" and a lone "$" stay. The
// value keeps its JSON type, so a variable can supply a number or a list, and it isn't searched
// for further variables. Object keys are untouched.
Json Substitute(const Json& value, const Json& vars) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s.size() > 1 && s[0] == '$') {
      auto it = vars.find(s.substr(1));
      if (it == vars.end()) throw RecipeError("no value for \"" + s + "\" in \"vars\"");
      return *it;
    }
    return value;
  }
  if (value.is_array() || value.is_object()) {
    Json out = value;
    for (auto it = out.begin(); it != out.end(); ++it) *it = Substitute(*it, vars);
    return out;
  }
  return value;
}

}  // namespace

RecipeBook RecipeBook::Load(const std::filesystem::path& file) {
  RecipeBook book;
  book.fileName_ = file.filename().string();
  std::ifstream in(file);
  if (!in) throw RecipeError(book.fileName_ + ": cannot open " + file.string());
  try {
    book.root_ = Json::parse(in);
  } catch (const Json::exception& e) {
    throw RecipeError(book.fileName_ + ": not valid JSON: " + e.what());
  }
  if (!book.root_.is_object())
    throw RecipeError(book.fileName_ + ": the top level must be an object");
  return book;
}

Json RecipeBook::Expand(const Json& entry) const {
  if (!entry.is_object()) throw RecipeError("an entry must be an object");
  Json merged = entry;
  for (int depth = 0; merged.contains("template"); ++depth) {
    // Allows nine template steps; a template that leads back to itself ends here instead of
    // looping forever.
    if (depth > 8) throw RecipeError("templates nest too deep");
    std::string name = RequiredString(merged, "template");
    // The value call returns a copy, which this reference keeps alive while the iterator into it
    // is used.
    const Json& templates = root_.value("templates", Json::object());
    auto it = templates.find(name);
    if (it == templates.end() || !it->is_object())
      throw RecipeError("unknown template \"" + name + "\"");
    Json base = *it;
    Json vars = base.value("vars", Json::object());
    // Merged separately because the update below would replace the template's "vars" as a whole:
    // {a: 1, b: 2} under {b: 3} must give {a: 1, b: 3}.
    vars.update(merged.value("vars", Json::object()));
    // Removing the name already handled lets the template's own "template" field, if it has one,
    // survive the update and continue the chain.
    merged.erase("template");
    base.update(merged);
    base["vars"] = vars;
    merged = std::move(base);
  }
  Json vars = merged.value("vars", Json::object());
  merged.erase("vars");
  return Substitute(merged, vars);
}

std::vector<Json> RecipeBook::Entries(const char* key) const {
  std::vector<Json> out;
  auto it = root_.find(key);
  if (it == root_.end()) return out;
  if (!it->is_array()) throw RecipeError(fileName_ + ": \"" + key + "\" must be a list");
  for (size_t i = 0; i < it->size(); ++i) {
    try {
      out.push_back(Expand((*it)[i]));
    } catch (const RecipeError& e) {
      throw RecipeError(fileName_ + ": " + key + "[" + std::to_string(i) + "]: " + e.what());
    }
  }
  return out;
}

void CheckName(const std::string& name) {
  bool ok = !name.empty() && name.size() <= 64;
  for (char c : name) ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok) throw RecipeError("bad name \"" + name + "\" (use a-z, 0-9 and _)");
}

}  // namespace pp::artgen
