/*
 * Plays the Java platform in memory: a map from handle numbers to objects stands in for the
 * platform's heap. A caller finds the intent class, creates an intent, fills it through its
 * setters, may wrap it in a chooser, and passes it to the activity, which appends a copy to the
 * started list. Requests outside this small set throw an EngineFault. Handles stay in the map
 * until they are released.
 */
#include "platform/android/recording_backend.h"

#include "platform/engine/fault.h"

namespace bridge {

namespace {
[[noreturn]] void fail(const std::string& what) { throw engine::EngineFault(what); }

// Index and type are checked before reading, so a bad argument gives an EngineFault naming the
// method. The result refers into `args` and lives no longer than it.
const std::string& text(const Args& args, size_t i, const std::string& where) {
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i].v)) fail(where + " expects a text argument");
  return std::get<std::string>(args[i].v);
}

Handle object(const Args& args, size_t i, const std::string& where) {
  if (i >= args.size() || !std::holds_alternative<Handle>(args[i].v)) fail(where + " expects an object argument");
  return std::get<Handle>(args[i].v);
}

void arity(const Args& args, size_t n, const std::string& where) {
  if (args.size() != n) fail(where + " expects " + std::to_string(n) + " arguments");
}

// Has to match kCurrentActivityField, the name currentActivity() asks for.
constexpr const char* kPlayerField = "currentActivity";
}  // namespace

// Read both ways: from field name to value for getStaticText and extra, and from value back to
// name for describe.
const std::map<std::string, std::string>& RecordingBackend::intentFields() {
  static const std::map<std::string, std::string> fields{
      {"ACTION_SEND", "android.intent.action.SEND"},
      {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
      {"EXTRA_TITLE", "android.intent.extra.TITLE"},
      {"EXTRA_TEXT", "android.intent.extra.TEXT"},
  };
  return fields;
}

// An intent with action "android.intent.action.SEND", type "text/plain", extra
// "android.intent.extra.TEXT" set to "hi" and no chooser gives `ACTION_SEND text/plain
// EXTRA_TEXT="hi" without chooser`. A value missing from the table is shown in quotes.
std::string RecordingBackend::describe(const Started& s) {
  auto name = [](const std::string& value) {
    for (auto& [field, v] : intentFields())
      if (v == value) return field;
    return "\"" + value + "\"";
  };
  std::string out = name(s.action) + " " + s.type;
  for (auto& [k, v] : s.extras) out.append(" ").append(name(k)).append("=\"").append(v).append("\"");
  out += s.viaChooser ? " chooser \"" + s.chooserTitle + "\"" : " without chooser";
  return out;
}

// Numbers start at 1 and are not reused, so 0 stays "no object" and a released handle cannot reach
// a newer one.
Handle RecordingBackend::add(Obj o) {
  Handle h{next_++};
  objects_.emplace(h.id, std::move(o));
  return h;
}

// The reference stays valid while other objects are added, since map insertion does not move
// entries; erasing this entry ends it.
RecordingBackend::Obj& RecordingBackend::get(Handle h, const char* what) {
  auto it = objects_.find(h.id);
  if (it == objects_.end()) fail(std::string("no such object for ") + what);
  return it->second;
}

// Finding the same class twice makes two entries, each with its own release.
Handle RecordingBackend::findClass(const std::string& name) {
  if (name != kIntentClass && name != kPlayerClass) fail("no class named " + name);
  return add({Kind::Class, name, {}});
}

Handle RecordingBackend::newObject(Handle cls, const Args& args) {
  Obj& c = get(cls, "new object");
  if (c.kind != Kind::Class || c.className != kIntentClass) fail("cannot create an object of " + c.className);
  arity(args, 0, "Intent()");
  return add({Kind::Intent, {}, {}});
}

std::string RecordingBackend::getStaticText(Handle cls, const std::string& field) {
  Obj& c = get(cls, "static field");
  if (c.kind != Kind::Class || c.className != kIntentClass) fail("no text field " + field);
  auto it = intentFields().find(field);
  if (it == intentFields().end()) fail("Intent has no field " + field);
  return it->second;
}

Handle RecordingBackend::getStaticObject(Handle cls, const std::string& field) {
  Obj& c = get(cls, "static field");
  if (c.kind != Kind::Class || c.className != kPlayerClass || field != kPlayerField)
    fail("no object field " + field + " on " + c.className);
  // Checked at each read, so a test can flip the flag between calls.
  if (!hasActivity) fail("no current activity");
  return add({Kind::Activity, {}, {}});
}

void RecordingBackend::call(Handle obj, const std::string& method, const Args& args) {
  Obj& o = get(obj, method.c_str());
  if (o.kind == Kind::Intent) {
    Started& in = o.intent;
    if (method == "setAction") {
      arity(args, 1, "setAction");
      in.action = text(args, 0, method);
    } else if (method == "setType") {
      arity(args, 1, "setType");
      in.type = text(args, 0, method);
    } else if (method == "putExtra") {
      arity(args, 2, "putExtra");
      // Extras are appended without looking for the key, so a repeated key is kept twice, in call
      // order.
      in.extras.emplace_back(text(args, 0, method), text(args, 1, method));
    } else {
      fail("Intent has no method " + method);
    }
    return;
  }
  if (o.kind == Kind::Activity && method == "startActivity") {
    arity(args, 1, "startActivity");
    Obj& target = get(object(args, 0, method), "startActivity");
    if (target.kind != Kind::Intent) fail("startActivity expects an intent");
    // The record is a copy, so later setter calls on the intent do not change it.
    started_.push_back(target.intent);
    if (onStarted) onStarted(started_.back());
    return;
  }
  fail("no method " + method);
}

// The first matching extra wins when a key was put twice. An unknown field name and an absent
// extra both give an empty text.
std::string RecordingBackend::extra(const Started& s, const std::string& field) {
  const auto f = intentFields().find(field);
  if (f == intentFields().end()) return {};
  for (const auto& [k, v] : s.extras)
    if (k == f->second) return v;
  return {};
}

Handle RecordingBackend::callObject(Handle obj, const std::string& method, const Args& args) {
  call(obj, method, args);  // the intent's setters answer the intent itself
  // The result is a copy of the object as it stands after the call, under a handle of its own.
  return add(get(obj, method.c_str()));
}

Handle RecordingBackend::callStaticObject(Handle cls, const std::string& method, const Args& args) {
  Obj& c = get(cls, "static method");
  if (c.kind != Kind::Class || c.className != kIntentClass || method != "createChooser")
    fail("no static method " + method + " on " + c.className);
  arity(args, 2, "createChooser");
  // Working on a copy leaves the original intent without a chooser, and extras put on the original
  // afterwards do not reach the wrapped one.
  Obj target = get(object(args, 0, method), "createChooser");
  if (target.kind != Kind::Intent) fail("createChooser expects an intent");
  target.intent.viaChooser = true;
  target.intent.chooserTitle = text(args, 1, method);
  return add(std::move(target));
}

// An unknown number is ignored rather than reported, which matters because the bridge releases
// from a destructor, where a throw would end the program.
void RecordingBackend::release(Handle h) { objects_.erase(h.id); }

}  // namespace bridge
