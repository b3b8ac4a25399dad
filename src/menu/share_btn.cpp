/*
 * Shares the subject and body as plain text through Android's chooser. A click only starts the
 * routine; the routine does all the Java calls in one go after the frame ends.
 */
#include "menu/share_btn.h"

#include "platform/android/bridge.h"

namespace menu {

void ShareBtn::describe(engine::ClassBuilder<ShareBtn>& c) {
  c.name("ShareBtn");
  c.op("OnAndroidTextSharingClick", &ShareBtn::OnAndroidTextSharingClick);
  // Exposed through getters without setters, since both strings are const.
  c.value("subject", std::function<engine::Value(ShareBtn&)>([](ShareBtn& s) -> engine::Value { return s.subject(); }));
  c.value("body", std::function<engine::Value(ShareBtn&)>([](ShareBtn& s) -> engine::Value { return s.body(); }));
}

void ShareBtn::OnAndroidTextSharingClick() { startRoutine("ShareAndroidText", ShareAndroidText()); }

engine::Routine ShareBtn::ShareAndroidText() {
  co_await engine::endOfFrame();
  // No failure handling of its own: without a platform the first call fails, the engine logs it, and
  // the button stays as it was.
  bridge::JavaClass intentClass("android.content.Intent");
  bridge::JavaObject intent = intentClass.newObject({});
  // Action and extra names are read from the Intent class itself rather than spelled out here.
  intent.call("setAction", {intentClass.getStaticText("ACTION_SEND")});
  intent.call("setType", {"text/plain"});
  intent.call("putExtra", {intentClass.getStaticText("EXTRA_SUBJECT"), subject_});
  intent.call("putExtra", {intentClass.getStaticText("EXTRA_TITLE"), "TITLE"});
  intent.call("putExtra", {intentClass.getStaticText("EXTRA_TEXT"), body_});
  bridge::JavaObject activity = bridge::currentActivity();
  // createChooser wraps the send intent in a new one, so the intent must be filled in first and
  // the chooser is what gets started.
  bridge::JavaObject chooser = intentClass.callStaticObject("createChooser", {intent, "Share Via"});
  activity.call("startActivity", {chooser});
}

}  // namespace menu
