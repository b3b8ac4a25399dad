// The share sheet in the browser: the game builds its share intent through the bridge as it would on
// a phone's platform; when the chooser is started, its subject and text go to navigator.share, or, in a
// browser without one, the text to the clipboard.
#pragma once

#include "platform/android/bridge.h"
#include "platform/android/recording_backend.h"

namespace web {

/// Keeps the platform's intent model (a recording of it) and hands each started share to the page.
/// Where the browser has no navigator.share, the shared text is copied through the engine's clipboard.
class ShareBackend final : public bridge::Backend {
 public:
  bridge::Handle findClass(const std::string& name) override { return model_.findClass(name); }
  bridge::Handle newObject(bridge::Handle cls, const bridge::Args& args) override {
    return model_.newObject(cls, args);
  }
  std::string getStaticText(bridge::Handle cls, const std::string& field) override {
    return model_.getStaticText(cls, field);
  }
  bridge::Handle getStaticObject(bridge::Handle cls, const std::string& field) override {
    return model_.getStaticObject(cls, field);
  }
  void call(bridge::Handle obj, const std::string& method, const bridge::Args& args) override;
  bridge::Handle callObject(bridge::Handle obj, const std::string& method, const bridge::Args& args) override {
    return model_.callObject(obj, method, args);
  }
  bridge::Handle callStaticObject(bridge::Handle cls, const std::string& method, const bridge::Args& args) override {
    return model_.callStaticObject(cls, method, args);
  }
  void release(bridge::Handle h) override { model_.release(h); }

 private:
  bridge::RecordingBackend model_;
};

}  // namespace web
