#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class UrlOpener;
}  // namespace engine

namespace game {

// The consent screen's component. At creation: "next" = 0; "privacy" = 0 when absent (a real
// stored there is rounded, with a warning); then, when "privacy" is 1, the panel hides, the
// loading screen shows and "menue" is called 4 game seconds later. Any other value keeps the
// panel up, with nothing scheduled, until privacy_accept (which stores 1 and leaves the same
// way). read_more opens PolicyAddress through Opener and changes nothing else; a failed open
// (or no Opener) is logged and the address written into AddressText, when there is one.
// menue loads build index 1 with the time scale at 1.
//
// pravacy_policy and loadong are this scene's objects and required; Opener (owned by the
// program) and AddressText are optional.
class privacyPOlicy : public engine::Component {
  ENGINE_COMPONENT(privacyPOlicy)
 public:
  static constexpr float kMenuDelay = 4.0f;  // game seconds
  static constexpr int kMenuScene = 1;

  engine::GameObject* pravacy_policy = nullptr;
  engine::GameObject* loadong = nullptr;
  engine::UrlOpener* Opener = nullptr;
  std::string PolicyAddress;
  engine::Text* AddressText = nullptr;

  void privacy_accept();
  void read_more();
  void menue();

  static inline const engine::Messages<privacyPOlicy> kMessages{
      {"privacy_accept", &privacyPOlicy::privacy_accept},
      {"read_more", &privacyPOlicy::read_more},
      {"menue", &privacyPOlicy::menue},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onCreate() override;

 private:
  void leave();
};

}  // namespace game
