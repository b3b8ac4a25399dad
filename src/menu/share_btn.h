// The share button: hands the game's title and store link to the platform's share sheet.
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace menu {

class ShareBtn final : public engine::Behaviour<ShareBtn> {
 public:
  static void describe(engine::ClassBuilder<ShareBtn>& c);

  ShareBtn() = default;
  /// `body` is the store page link, the same setting the rate button opens.
  explicit ShareBtn(std::string body) : body_(std::move(body)) {}
  void setBody(std::string body) { body_ = std::move(body); }

  void OnAndroidTextSharingClick();
  /// A fresh share routine: waits for the end of the frame, then builds and starts the chooser at once.
  engine::Routine ShareAndroidText();

  const std::string& subject() const { return subject_; }
  const std::string& body() const { return body_; }

 private:
  const std::string subject_ = "Quorvel";
  std::string body_;
};

}  // namespace menu
