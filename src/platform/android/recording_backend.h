// A stand-in Java platform for tests and headless runs: the intent and chooser classes, a current
// activity, and a record of every activity started, as the share sheet would receive it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/bridge.h"

namespace bridge {

class RecordingBackend final : public Backend {
 public:
  /// The values of the intent class's static fields, as the platform defines them.
  static constexpr const char* kIntentClass = "android.content.Intent";
  static const std::map<std::string, std::string>& intentFields();

  /// What reached the activity: a chooser (title) around an intent (action, type, extras by key).
  struct Started {
    std::string chooserTitle;  // empty when the activity got a bare intent
    bool viaChooser = false;
    std::string action;
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;
  };
  const std::vector<Started>& started() const { return started_; }
  /// One line for people: field names where the values are the platform's, e.g.
  /// `ACTION_SEND text/plain EXTRA_SUBJECT="Quorvel" ... chooser "Share Via"`.
  static std::string describe(const Started& s);

  /// Called with every activity started, after it is recorded: the desktop hands a share to the
  /// clipboard from here.
  std::function<void(const Started&)> onStarted;
  /// The value of an extra of a started intent by the platform's field name ("EXTRA_TEXT"), "" if none.
  static std::string extra(const Started& s, const std::string& field);

  /// Without a running activity the player class's field holds nothing and reading it fails.
  bool hasActivity = true;
  /// Handles given out and not yet released (classes and objects).
  size_t liveHandles() const { return objects_.size(); }

  Handle findClass(const std::string& name) override;
  Handle newObject(Handle cls, const Args& args) override;
  std::string getStaticText(Handle cls, const std::string& field) override;
  Handle getStaticObject(Handle cls, const std::string& field) override;
  void call(Handle obj, const std::string& method, const Args& args) override;
  Handle callObject(Handle obj, const std::string& method, const Args& args) override;
  Handle callStaticObject(Handle cls, const std::string& method, const Args& args) override;
  void release(Handle h) override;
  RecordingBackend* recording() override { return this; }

 private:
  enum class Kind { Class, Intent, Activity };
  struct Obj {
    Kind kind;
    std::string className;  // for classes
    Started intent;         // for intents (a chooser is an intent with a title)
  };
  Handle add(Obj o);
  Obj& get(Handle h, const char* what);
  std::map<uint64_t, Obj> objects_;
  uint64_t next_ = 1;
  std::vector<Started> started_;
};

}  // namespace bridge
