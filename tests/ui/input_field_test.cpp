/*
 * Checks how a text field turns typed frames into stored text, first by calling ApplyTyping
 * directly and then through whole frames of the UI system. The second test follows one field
 * through its life: a tap gives focus, frames feed typing, the shown text and placeholder follow,
 * and submit or a tap elsewhere ends editing.
 */
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "platform/ui/utf8_text.h"
#include "ui_fixture.h"

namespace pp::test {
namespace {

TEST_F(UiTest, InputFieldEditsWholeUtf8CharactersWithinItsLimit) {
  auto* field = Object("Name")->AddComponent<InputField>();
  struct Case {
    const char* start;  // set directly, as content may
    const char* typed;
    int backspaces;
    // Zero means no limit: the first case keeps all five letters.
    int limit;
    const char* result;
  } cases[] = {
      {"", "héllo", 0, 0, "héllo"},
      {"", "日本語テキスト", 0, 3, "日本語"},
      {"ab", "🍉🍓", 1, 0, "ab🍉"},
      {"né", "", 1, 0, "n"},
      {"é", "", 5, 0, ""},
      {"abc", "de", 0, 4, "abcd"},
      {"a\xE6\x97", "", 1, 0, "a\xE6"},  // an ill-formed end goes byte by byte
      {"",
       "a\xFF"
       "b\xC0\xAF"
       "c\xE6\x97",
       0, 0, "abc"},                     // ill-formed input is dropped
      {"", "a\nb\tc\x7F", 0, 0, "abc"},  // so are control characters
      {"🍉", "xyz", 0, 2, "🍉x"},
  };
  for (const Case& c : cases) {
    field->text = c.start;
    field->characterLimit = c.limit;
    InputFrame typing;
    typing.text = c.typed;
    typing.backspaces = c.backspaces;
    // Typed text goes in before the backspaces: "ab" plus two fruits and one backspace keeps the
    // first fruit. The other order would have eaten the b instead.
    field->ApplyTyping(typing);
    EXPECT_EQ(field->text, c.result) << c.start << " + " << c.typed;
  }

  field->characterLimit = 4;
  // SetText cuts to the limit too, counting characters: "ça v" is four, though it takes five
  // bytes.
  field->SetText("ça va bien");
  EXPECT_EQ(field->text, "ça v");
  // A stray byte that is not valid UTF-8 counts as one character, after the four good ones.
  EXPECT_EQ(Utf8CharCount("ça v\xFF"), 5u);
}

TEST_F(UiTest, TappedFieldTakesTypedTextShowsItAndEndsOnSubmit) {
  GameObject* o = Object("Input", {0, 1});
  auto* shown = Object("Shown", {0, 1}, o)->AddComponent<Text>();
  GameObject* placeholder = Object("Placeholder", {0, 1}, o);
  auto* field = o->AddComponent<InputField>();
  field->size = {3, 0.6f};
  field->textComponent = shown;
  field->placeholder = placeholder;
  field->characterLimit = 12;
  Frame();
  EXPECT_TRUE(placeholder->activeSelf());

  InputFrame typing;
  typing.text = "Zoë";
  Frame(typing);  // not focused yet: nothing is taken
  EXPECT_EQ(field->text, "");

  TapAt({1, 1});
  EXPECT_TRUE(field->isFocused);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), o);
  Frame(typing);
  EXPECT_EQ(field->text, "Zoë");
  EXPECT_EQ(shown->text, "Zoë");
  EXPECT_FALSE(placeholder->activeSelf());

  InputFrame erase;
  // Three backspaces empty "Zoë" although it is four bytes long.
  erase.backspaces = 3;
  Frame(erase);
  EXPECT_EQ(shown->text, "");
  EXPECT_TRUE(placeholder->activeSelf());

  InputFrame submit;
  submit.text = "Max";
  // Text that arrives in the same frame as the submit is still taken before focus ends.
  submit.submit = true;
  Frame(submit);
  EXPECT_EQ(field->text, "Max");
  EXPECT_FALSE(field->isFocused);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  Frame(typing);
  EXPECT_EQ(field->text, "Max");

  // A tap elsewhere ends editing too.
  TapAt({0, 1});
  ASSERT_TRUE(field->isFocused);
  TapAt({0, -3});
  Frame(typing);
  EXPECT_FALSE(field->isFocused);
  EXPECT_EQ(field->text, "Max");

  // Text written by code shows on the next frame.
  field->text = "Ada";
  Frame();
  EXPECT_EQ(shown->text, "Ada");
}

}  // namespace
}  // namespace pp::test
