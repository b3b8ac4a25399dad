// The string table as labels see it: numbers put in their blanks in any order, a missing key shown as
// itself and remembered, and a new language relabelling every keyed text, hidden ones too.
#include "platform/engine/strings.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/ui.h"

namespace {

TEST(Strings, FormatPutsTheArgumentsInTheirBlanks) {
  engine::Strings s;
  s.set("xx", {{"two", "{1} before {0}"}, {"twice", "{0}, {0}!"}, {"none", "plain"}, {"literal", "{x} {0}"}});
  EXPECT_EQ(s.format("two", {"a", "b"}), "b before a");
  EXPECT_EQ(s.format("twice", {"go"}), "go, go!");
  EXPECT_EQ(s.format("none", {"unused"}), "plain");
  EXPECT_EQ(s.format("literal", {"{0}"}), "{x} {0}");  // an argument that looks like a blank is not filled again
  EXPECT_TRUE(s.missing().empty());
  EXPECT_EQ(s.text("nope"), "nope");
  EXPECT_EQ(s.missing().count("nope"), 1u);
  s.set("yy", {});
  EXPECT_TRUE(s.missing().empty());  // a new table, a new count
}

TEST(Strings, ANewLanguageRelabelsKeyedTextsShownOrNot) {
  engine::Engine e;
  e.strings().set("en", {{"menu.play", "Play"}});
  e.addScene({"Menu"}, [](engine::SceneBuild&) {});
  e.loadSceneNow("Menu");
  engine::ObjectRef shown = e.createObject("Shown");
  auto& keyed = shown->add<engine::UiText>();
  keyed.key = "menu.play";
  engine::ObjectRef hidden = e.createObject("Hidden", shown);
  hidden->setActive(false);
  auto& hiddenKeyed = hidden->add<engine::UiText>();
  hiddenKeyed.key = "menu.play";
  auto& plain = e.createObject("Number")->add<engine::UiText>();
  plain.text = "42";
  e.strings().set("de", {{"menu.play", "Spielen"}});
  engine::relabel(e);
  EXPECT_EQ(keyed.text, "Spielen");
  EXPECT_EQ(hiddenKeyed.text, "Spielen");
  EXPECT_EQ(plain.text, "42");
}

TEST(Strings, ACaptionIsTheWidgetsOwnTextElseItsFirstChildsWithOne) {
  engine::Engine e;
  e.addScene({"Menu"}, [](engine::SceneBuild&) {});
  e.loadSceneNow("Menu");
  engine::ObjectRef labelled = e.createObject("Label");
  auto& own = labelled->add<engine::UiText>();
  e.createObject("Inner", labelled)->add<engine::UiText>();
  engine::ObjectRef button = e.createObject("Button");
  e.createObject("Icon", button);  // no text: the caption is the next child's
  auto& caption = e.createObject("Caption", button)->add<engine::UiText>();
  e.createObject("Second", button)->add<engine::UiText>();
  engine::ObjectRef bare = e.createObject("Bare");
  e.createObject("Deeper", e.createObject("Child", bare))->add<engine::UiText>();  // only children are looked at
  EXPECT_EQ(engine::captionOf(labelled), &own);
  EXPECT_EQ(engine::captionOf(button), &caption);
  EXPECT_EQ(engine::captionOf(bare), nullptr);
  EXPECT_EQ(engine::captionOf(engine::ObjectRef{}), nullptr);
}

}  // namespace
