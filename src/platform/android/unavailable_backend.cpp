/*
 * Answers each bridge operation except release by throwing an EngineFault that names what was
 * asked for, so no handle is ever given out here.
 */
#include "platform/android/unavailable_backend.h"

#include "platform/engine/fault.h"

namespace bridge {

namespace {
// Being noreturn lets the functions below promise a result without a return statement. Finding
// "android.content.Intent" ends the message with "(class android.content.Intent)".
[[noreturn]] void fail(const std::string& what) {
  throw engine::EngineFault("the Android bridge is not available on this platform (" + what + ")");
}
}  // namespace

Handle UnavailableBackend::findClass(const std::string& name) { fail("class " + name); }
Handle UnavailableBackend::newObject(Handle, const Args&) { fail("new object"); }
std::string UnavailableBackend::getStaticText(Handle, const std::string& field) { fail("static field " + field); }
Handle UnavailableBackend::getStaticObject(Handle, const std::string& field) { fail("static field " + field); }
void UnavailableBackend::call(Handle, const std::string& method, const Args&) { fail("method " + method); }
Handle UnavailableBackend::callObject(Handle, const std::string& method, const Args&) { fail("method " + method); }
Handle UnavailableBackend::callStaticObject(Handle, const std::string& method, const Args&) {
  fail("static method " + method);
}

}  // namespace bridge
