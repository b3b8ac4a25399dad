/*
 * Holds no copy of a choice: the handlers read the current one from the state functions or the
 * string table, store the next and call showChoices, which works out each caption again from those
 * same sources. A change made elsewhere therefore reaches the buttons through onUpdate. Language
 * and text size also act on the running engine, through switchTo and textScale. The open and close
 * pair swaps this page with the settings panel, leaving one of the two active.
 */
#include "menu/access_settings.h"

#include "platform/engine/engine.h"
#include "platform/engine/strings.h"
#include "state/progress_keys.h"

namespace menu {

void AccessSettings::describe(engine::ClassBuilder<AccessSettings>& c) {
  c.name("AccessSettings");
  c.field("settingPanel", &AccessSettings::settingPanel);
  c.field("accessPanel", &AccessSettings::accessPanel);
  c.op("open", &AccessSettings::open);
  c.op("close", &AccessSettings::close);
  c.field("languageButton", &AccessSettings::languageButton);
  c.field("textSizeButton", &AccessSettings::textSizeButton);
  c.field("handButton", &AccessSettings::handButton);
  c.field("motionButton", &AccessSettings::motionButton);
  c.field("captionsButton", &AccessSettings::captionsButton);
  c.field("ghostButton", &AccessSettings::ghostButton);
  c.op("nextLanguage", &AccessSettings::nextLanguage);
  c.op("nextTextSize", &AccessSettings::nextTextSize);
  c.op("toggleLeftHanded", &AccessSettings::toggleLeftHanded);
  c.op("toggleReducedMotion", &AccessSettings::toggleReducedMotion);
  c.op("toggleCaptions", &AccessSettings::toggleCaptions);
  c.op("toggleGhost", &AccessSettings::toggleGhost);
  c.value("language", std::function<engine::Value(AccessSettings&)>(
                          [](AccessSettings& a) -> engine::Value { return a.engine().strings().language(); }));
  c.value("reducedMotion", std::function<engine::Value(AccessSettings&)>(
                               [](AccessSettings& a) -> engine::Value { return state::reducedMotion(a.engine()); }));
}

namespace {

// A button without a caption is skipped, and an unchanged text is left alone, so calling this
// every frame writes only when something differs.
void say(engine::ObjectRef button, const std::string& s) {
  if (engine::UiText* t = engine::captionOf(button); t && t->text != s) {
    t->key.clear();  // what it says is chosen here, not by a key of the file
    t->text = s;
  }
}

}  // namespace

void AccessSettings::onStart() { showChoices(); }

// Every frame: another language, or the sound switched off (captions follow it until chosen), changes
// what the buttons say.
void AccessSettings::onUpdate() { showChoices(); }

void AccessSettings::showChoices() {
  const engine::Strings& s = engine().strings();
  say(languageButton, s.format("settings.language", {s.languageName()}));
  // Indexed by the numeric value of textSize, so the order must match it; a further size needs a
  // row here and a larger modulus in nextTextSize.
  static constexpr const char* kSizes[] = {"settings.text_small", "settings.text_normal", "settings.text_large"};
  say(textSizeButton, s.text(kSizes[static_cast<int>(state::textSize(engine()))]));
  say(handButton, s.text(state::leftHanded(engine()) ? "settings.left_handed_on" : "settings.left_handed_off"));
  say(motionButton, s.text(state::reducedMotion(engine()) ? "settings.motion_reduced" : "settings.motion_full"));
  say(captionsButton, s.text(state::captionsOn(engine()) ? "settings.captions_on" : "settings.captions_off"));
  say(ghostButton, s.text(state::ghostOn(engine()) ? "settings.ghost_on" : "settings.ghost_off"));
}

void AccessSettings::open() {
  showChoices();
  accessPanel->setActive(true);
  settingPanel->setActive(false);
}

void AccessSettings::close() {
  accessPanel->setActive(false);
  settingPanel->setActive(true);
}

bool AccessSettings::shown() const {
  const engine::Object* o = accessPanel.tryGet();
  return o && o->activeInHierarchy();
}

void AccessSettings::nextLanguage() {
  engine::Strings& s = engine().strings();
  // With nothing offered, the modulus below would divide by zero.
  if (s.offered.empty()) return;
  // With three languages, the last one (at 2) wraps to 3 % 3 = 0; a current language missing from
  // the list (at 3) goes on to 4 % 3 = 1.
  size_t at = 0;
  while (at < s.offered.size() && s.offered[at].first != s.language()) ++at;
  // A copy rather than a reference, so it stays valid whatever switchTo does to the list.
  const std::string next = s.offered[(at + 1) % s.offered.size()].first;
  state::chooseLanguage(engine(), next);
  if (s.switchTo) s.switchTo(next);
  showChoices();
}

void AccessSettings::nextTextSize() {
  // Cycles through 0, 1 and 2: from large, (2 + 1) % 3 = 0 is small again.
  const int next = (static_cast<int>(state::textSize(engine())) + 1) % 3;
  state::writePreference(engine(), state::kTextSize, next);
  // Must follow the write, since the scale is read back from the state.
  engine().ui().textScale = state::textScale(engine());
  showChoices();
}

void AccessSettings::toggleLeftHanded() {
  state::writePreference(engine(), state::kLeftHanded, state::leftHanded(engine()) ? 0 : 1);
  showChoices();
}

void AccessSettings::toggleReducedMotion() {
  state::writePreference(engine(), state::kReducedMotion, state::reducedMotion(engine()) ? 0 : 1);
  showChoices();
}

void AccessSettings::toggleCaptions() {
  // Flips the answer in effect, not the raw stored value: captions that are on only because of the
  // sound setting get 0 stored at the first press.
  state::writePreference(engine(), state::kCaptions, state::captionsOn(engine()) ? 0 : 1);
  showChoices();
}

void AccessSettings::toggleGhost() {
  state::writePreference(engine(), state::kGhost, state::ghostOn(engine()) ? 0 : 1);
  showChoices();
}

}  // namespace menu
