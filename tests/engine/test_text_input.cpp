// Typing into input fields: whole UTF-8 characters, the character limit,
// control characters and broken bytes, Tab order and the confirm button.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/TextInput.h"

namespace lr {
namespace {

// Checks typing, erasing, field order and the choice of confirm button on scenes built by hand.
// Sahne owns the services and an engine that is not booted, as these functions work directly on
// the scene's objects. Text is handled as UTF-8 characters rather than bytes, and hidden objects
// drop out of both searches.
struct Sahne {
  MemoryPrefs prefs;
  Random rng;
  FixedClock clock;
  Engine engine{[this] {
    Services s;
    s.prefs = &prefs;
    s.random = &rng;
    s.clock = &clock;
    return s;
  }()};
  Scene& S() { return engine.GetScene(); }
};

TEST(TextInput, TypingKeepsWholeCharactersWithinTheLimit) {
  struct Case { const char* what; int limit; std::string start, typed, want; };
  // A limit of 0 means no limit. With limit 4, "ab" leaves room for two of the three typed
  // letters. In the broken input, \xC3 announces a second byte that z cannot be, so it is dropped
  // and z stays.
  const Case cases[] = {
      {"Turkish letters", 0, "", "çığöşü İŞ", "çığöşü İŞ"},
      {"limit in characters", 4, "ab", "şğü", "abşğ"},
      {"full field", 2, "ab", "c", "ab"},
      {"line breaks and tabs dropped", 0, "", "a\nb\tc\r", "abc"},
      {"broken bytes dropped", 0, "", "a\xC3z\xFF" "b", "azb"},
      {"four-byte character", 0, "", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  Sahne s;
  SceneObject* f = s.S().Create("f");
  for (const Case& c : cases) {
    f->Input().text = c.start;
    f->Input().characterLimit = c.limit;
    TypeInto(*f, c.typed);
    EXPECT_EQ(f->Input().text, c.want) << c.what;
  }
}

TEST(TextInput, BackspaceRemovesOneWholeCharacter) {
  Sahne s;
  SceneObject* f = s.S().Create("f");
  // These three characters take 1, 2 and 4 bytes, so the erasures must remove 4, 2 and 1 bytes. A
  // fourth call finds the field empty and returns false.
  f->Input().text = "aş\xF0\x9F\x98\x80";
  EXPECT_TRUE(EraseLastCharacter(*f));
  EXPECT_EQ(f->Input().text, "aş");
  EXPECT_TRUE(EraseLastCharacter(*f));
  EXPECT_EQ(f->Input().text, "a");
  EXPECT_TRUE(EraseLastCharacter(*f));
  EXPECT_FALSE(EraseLastCharacter(*f));
  EXPECT_EQ(CharacterCount("İstanbul"), 8u);
}

TEST(TextInput, TabGoesRoundTheShownFieldsAndEnterFindsTheFormsButton) {
  Sahne s;
  SceneObject* panel = s.S().Create("panel");
  SceneObject* formA = s.S().Create("formA", panel);
  SceneObject* mail = s.S().Create("mail", formA);
  // Asking for the input part is what makes the object a field.
  mail->Input();
  SceneObject* pass = s.S().Create("pass", formA);
  pass->Input();
  SceneObject* hidden = s.S().Create("hidden", formA);
  hidden->Input();
  hidden->Hide();
  SceneObject* open = s.S().Create("open", formA);
  open->ButtonPart().onClick = [] {};
  SceneObject* renew = s.S().Create("renew", formA);
  renew->ButtonPart().onClick = [] {};

  EXPECT_EQ(NextField(s.S(), nullptr), mail);
  EXPECT_EQ(NextField(s.S(), mail), pass);
  EXPECT_EQ(NextField(s.S(), pass), mail);  // round, past the hidden one
  EXPECT_EQ(ConfirmButton(*pass), open);
  open->Hide();
  // The choice is the form's first shown button, so hiding one passes the role to the next.
  EXPECT_EQ(ConfirmButton(*pass), renew);
  formA->Hide();
  // The fields themselves are still active; a hidden ancestor is enough to exclude them.
  EXPECT_EQ(NextField(s.S(), nullptr), nullptr);
}

}  // namespace
}  // namespace lr
