/*
 * Keeps the captions and colours of the driving panel in step with the train, the doors, the
 * maximum-speed slider and the junction. onUpdate polls them each frame: phrase rebuilds a caption
 * only when its state or the language changes, say writes it if the label differs, and lit colours
 * a button from the face colour stored by onStart. One index per button ties said_, texts_, faces_
 * and base_ together, so the button order in onStart and the indexes in onUpdate must agree.
 */
#include "gameplay/panel_states.h"

#include <cmath>
#include <tuple>

#include "gameplay/junction_sign.h"
#include "gameplay/line_shift.h"
#include "platform/engine/engine.h"
#include "platform/engine/strings.h"
#include "platform/engine/ui.h"

namespace gameplay {

void PanelStates::describe(engine::ClassBuilder<PanelStates>& c) {
  c.name("PanelStates");
  c.field("engineButton", &PanelStates::engineButton);
  c.field("lightsButton", &PanelStates::lightsButton);
  c.field("cabinLightsButton", &PanelStates::cabinLightsButton);
  c.field("bellButton", &PanelStates::bellButton);
  c.field("doorButton", &PanelStates::doorButton);
  c.field("brakeButton", &PanelStates::brakeButton);
  c.field("maxSpeed", &PanelStates::maxSpeed);
  c.field("maxSpeedLabel", &PanelStates::maxSpeedLabel);
  c.field("leverLabel", &PanelStates::leverLabel);
  c.value("junction", std::function<engine::Value(PanelStates&)>([](PanelStates&) { return junctionSetting(); }));
}

std::string PanelStates::junctionSetting() {
  LineShift* ls = LineShift::instance.tryGet();
  if (!ls) return {};
  const LineShift::JunctionRow* row = ls->junctionOf(ls->level());
  if (!row) return {};
  auto lane = [ls](LineShift::Lane l) -> std::vector<engine::ObjectRef>& {
    return l == LineShift::Lane::Right ? ls->RightLane : l == LineShift::Lane::Left ? ls->LeftLane : ls->StraightLane;
  };
  // The way's word, as the junction sign and the lever's label both say it.
  auto name = [](LineShift::Lane l) {
    return l == LineShift::Lane::Right ? "RIGHT" : l == LineShift::Lane::Left ? "LEFT" : "STRAIGHT";
  };
  // The row's left throw switches one piece on and the other off: whichever of the two is on is the way.
  const LineShift::Switch* on = row->below[0].on ? &row->below[0] : &row->below[1];
  const LineShift::Switch* off = on == &row->below[0] ? &row->below[1] : &row->below[0];
  auto active = [&](const LineShift::Switch* s) {
    auto& v = lane(s->lane);
    // An index past the end of its lane, or a piece that no longer exists, counts as switched off.
    const engine::Object* o = s->index < int32_t(v.size()) ? v[size_t(s->index)].tryGet() : nullptr;
    return o && o->activeSelf();
  };
  // The piece the left throw switches on is asked first, so it wins if both are active; with
  // neither active the result is empty, as on a level without a junction.
  return active(on) ? name(on->lane) : active(off) ? name(off->lane) : "";
}

namespace {

constexpr engine::Vec4 kPlainLabel{1, 1, 1, 1}, kWayOn{0.45f, 1, 0.5f, 1}, kWayOff{1, 0.68f, 0.25f, 1};

engine::UiImage* imageOf(engine::ObjectRef r) {
  engine::Object* o = r.tryGet();
  return o ? o->find<engine::UiImage>() : nullptr;
}

engine::UiSlider* sliderOf(engine::ObjectRef r) {
  engine::Object* o = r.tryGet();
  return o ? o->find<engine::UiSlider>() : nullptr;
}

}  // namespace

template <class T, class Find>
T* PanelStates::cached(Found<T>& f, engine::ObjectRef r, Find find) {
  // A hit needs both the same widget and a component that still exists. A failed search is stored
  // as null, so the next call searches again and picks up a component added later.
  if (f.of == r)
    if (T* t = f.it.tryGet()) return t;
  T* t = find(r);
  f = {r, t};
  return t;
}

engine::UiText* PanelStates::text(size_t i, engine::ObjectRef r) { return cached(texts_[i], r, engine::captionOf); }

void PanelStates::say(size_t i, engine::ObjectRef r, const std::string& s) {
  // Compared with the label's own text, not with said_, so a caption changed elsewhere is put
  // right on the next frame.
  if (engine::UiText* t = text(i, r); t && t->text != s) t->text = s;
}

template <class Make>
const std::string& PanelStates::phrase(size_t i, long long state, Make make) {
  Said& w = said_[i];
  const uint32_t revision = engine().strings().revision();
  // The state starts at -1, which no on/off state equals, so a button's first call builds its
  // text. The revision check rebuilds it after a language change even though the state is the
  // same.
  if (w.state != state || w.revision != revision) w = {state, revision, make()};
  return w.text;
}

void PanelStates::onStart() {
  // The colours must be stored before the first lit call, which overwrites them on the image. This
  // order sets the indexes used below: 0 to 3 for the rows, 4 for the door, 5 for the brake.
  const engine::ObjectRef buttons[kButtons] = {engineButton, lightsButton, cabinLightsButton,
                                               bellButton,   doorButton,   brakeButton};
  for (size_t i = 0; i < kButtons; ++i)
    if (engine::UiImage* img = imageOf(buttons[i])) base_[i] = img->color;
}

// A switched-on control is lit: its full colour; off, a darker face of the same colour.
void PanelStates::lit(size_t i, engine::ObjectRef button, bool on) {
  engine::UiImage* img = cached(faces_[i], button, imageOf);
  if (!img) return;
  // Worked from the stored colour, not the current one, or a button that is off would get darker
  // every frame. A red of 0.8 shows as 0.4 while off; alpha is kept.
  const engine::Vec4 b = base_[i];
  const float k = on ? 1.0f : 0.5f;
  img->color = {b.x * k, b.y * k, b.z * k, b.w};
}

void PanelStates::onUpdate() {
  const engine::Strings& s = engine().strings();
  rail::Locomotive* loco = train.tryGet();
  if (loco) {
    const std::tuple<engine::ObjectRef, const char*, bool> rows[] = {
        {engineButton, "hud.engine", loco->engineOn},
        {lightsButton, "hud.lights", loco->lightsOn()},
        {cabinLightsButton, "hud.cabin", loco->cabinLightsOn()},
        {bellButton, "hud.bell", loco->bellPlaying()},
    };
    for (size_t i = 0; i < 4; ++i) {
      const engine::ObjectRef button = std::get<0>(rows[i]);
      const char* name = std::get<1>(rows[i]);
      const bool on = std::get<2>(rows[i]);
      say(i, button, phrase(i, on, [&] { return s.format(on ? "hud.switch_on" : "hud.switch_off", {s.text(name)}); }));
      lit(i, button, on);
    }
    // The brake has no on/off caption, so only its face changes.
    lit(5, brakeButton, loco->brakes);
  }
  if (rail::DoorController* d = doors.tryGet()) {
    const bool open = d->isDoorOpen(rail::DoorController::kCabinRight);
    say(4, doorButton, phrase(4, open, [&] { return s.text(open ? "hud.door_open" : "hud.door_shut"); }));
    lit(4, doorButton, open);
  }
  if (auto* slider = cached(slider_, maxSpeed, sliderOf)) {
    // The rounded number is the caption's state: moving the slider from 59.6 to 60.2 stays at 60
    // and formats nothing.
    const int kmh = int(std::lround(slider->value));
    say(kMaxSpeedText, maxSpeedLabel,
        phrase(kMaxSpeedText, kmh, [&] { return s.format("hud.max_speed_at", {std::to_string(kmh)}); }));
  }
  const std::string way = junctionSetting();
  const LineShift* ls = LineShift::instance.tryGet();
  // PlayerCollision clears shift at the turn mark; from then on the lever has no effect and the
  // junction counts as set.
  const bool set = ls && !ls->shift;
  // The way's word has a letter of its own ('L', 'S', 'R'), so its first letter and the lever tell the label.
  const long long wayState = way.empty() ? 0 : (static_cast<long long>(way.front()) << 1) | (set ? 1 : 0);
  // 'L' is 76, so LEFT gives state 152 while the lever still acts and 153 once it is set; 0 stands
  // for no way.
  say(kLeverText, leverLabel, phrase(kLeverText, wayState, [&] {
        return way.empty() ? s.text("hud.junction")
                           : s.format(set ? "hud.junction_set" : "hud.junction_way", {s.text("way." + way)});
      }));
  // After the lever springs back its label still tells whether the set way is the one the sign before
  // the junction points to: green for the way on to the finish, amber for the dead end.
  if (engine::UiText* t = text(kLeverText, leverLabel)) {
    // Asked every frame, outside the cached phrase, because the sign's answer can change while the
    // caption stays the same. If either word is empty the label goes back to white.
    const std::string on = JunctionSign::current(engine());
    t->color = way.empty() || on.empty() ? kPlainLabel : way == on ? kWayOn : kWayOff;
  }
}

}  // namespace gameplay
