// The bridge where no Java platform exists (desktop, headless): every call fails with a clear message.
#pragma once

#include "platform/android/bridge.h"

namespace bridge {

class UnavailableBackend final : public Backend {
 public:
  Handle findClass(const std::string& name) override;
  Handle newObject(Handle cls, const Args& args) override;
  std::string getStaticText(Handle cls, const std::string& field) override;
  Handle getStaticObject(Handle cls, const std::string& field) override;
  void call(Handle obj, const std::string& method, const Args& args) override;
  Handle callObject(Handle obj, const std::string& method, const Args& args) override;
  Handle callStaticObject(Handle cls, const std::string& method, const Args& args) override;
  void release(Handle) override {}
};

}  // namespace bridge
