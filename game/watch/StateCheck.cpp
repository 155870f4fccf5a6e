/*
 * Reduces a world's state to something two runs can compare. take() lists named texts and hashes
 * them through hashOf(), and differenceFrom() searches two such lists for the first disagreement.
 * frameHash() folds raw bits instead and leaves out the scene name, the round flags and the
 * result, so its number cannot be compared with a StateCheck's hash. Order counts in both: moving,
 * adding or renaming a value changes the hash and breaks the match with earlier recordings.
 */
#include "game/watch/StateCheck.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/watch/ExactText.h"

namespace game {

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

std::string exact(float v) { return exactText(v); }
std::string exact(double v) { return exactText(v); }

void fighter(Values& out, const char* who, const engine::GameObject& f) {
  const std::string p(who);
  const glm::vec3 at = f.transform().position();
  const glm::quat q = f.transform().rotation();
  out.emplace_back(p + ".x", exact(at.x));
  out.emplace_back(p + ".y", exact(at.y));
  out.emplace_back(p + ".z", exact(at.z));
  // Compared part by part, so q and -q count as different although they turn the fighter the same
  // way.
  out.emplace_back(p + ".rotation.w", exact(q.w));
  out.emplace_back(p + ".rotation.x", exact(q.x));
  out.emplace_back(p + ".rotation.y", exact(q.y));
  out.emplace_back(p + ".rotation.z", exact(q.z));
  if (const auto* stats = f.getComponent<User_Stats>()) {
    out.emplace_back(p + ".health", exact(stats->Health));
    out.emplace_back(p + ".stamina", exact(stats->Stamina));
  }
  if (const auto* anim = f.getComponent<engine::Animator>()) {
    const engine::AnimatorStateInfo state = anim->currentState();
    out.emplace_back(p + ".state", state.name.empty() ? "-" : state.name);
    out.emplace_back(p + ".stateTime", exact(state.normalizedTime));
  }
}

std::string result(const engine::World& w) {
  const auto* ui = w.findObjectOfType<GameuiManager>();
  if (!ui) return "none";
  const bool won = ui->gameWinPanel && ui->gameWinPanel->activeSelf();
  const bool lost = ui->GameFail && ui->GameFail->activeSelf();
  return won && lost ? "both" : won ? "player" : lost ? "opponent" : "none";
}

// A value as a reader wants it: a real in decimal beside its exact form.
std::string readable(const std::string& v) {
  const std::optional<double> real = parseDouble(v);
  // Only hexadecimal reals gain a decimal: "0x1.8p+0" becomes "1.5 (0x1.8p+0)", while a flag such
  // as "1" parses as a number too but stays as it is.
  if (!real || (!v.starts_with("0x") && !v.starts_with("-0x"))) return v;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.9g", *real);
  return std::string(buf) + " (" + v + ")";
}

}  // namespace

StateCheck StateCheck::take(engine::World& world) {
  StateCheck c;
  c.frame = world.time().frameCount;
  Values& v = c.values;
  // The fighters first: where a run goes its own way, the first value that differs is then
  // the one a reader can see (who moved, who was hit) rather than what it led to.
  const auto* fk = world.findObjectOfType<FKManage>();
  // Outside a fight these entries are absent rather than blank, so a comparison with a fight
  // reports them as missing.
  if (fk && fk->LocalPlayer && fk->Enemy) {
    fighter(v, "player", *fk->LocalPlayer);
    fighter(v, "opponent", *fk->Enemy);
    v.emplace_back("round.minutes", exact(fk->minutes));
    v.emplace_back("round.seconds", exact(fk->seconds));
    v.emplace_back("round.started", fk->RoundStarted ? "1" : "0");
    v.emplace_back("round.ended", fk->RoundEnded ? "1" : "0");
  }
  const std::string scene = world.scenes().activeName();
  v.emplace_back("scene", scene.empty() ? "-" : scene);
  v.emplace_back("time", exact(world.time().scaledTime));
  v.emplace_back("timeScale", exact(world.time().effectiveScale()));
  v.emplace_back("random", std::to_string(world.random().digest()));
  v.emplace_back("result", result(world));
  // Hashed last, once the list is complete. The frame number is not part of the hash, though
  // operator== does compare it.
  c.hash = hashOf(v);
  return c;
}

uint32_t StateCheck::frameHash(engine::World& world, const FKManage* fk) {
  uint64_t h = 1469598103934665603ull;
  // Xor comes before the multiplication, so the order of the bytes matters; the unsigned product
  // simply wraps at 64 bits.
  auto bytes = [&h](const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  // Takes the float's own bits, so 0.0 and -0.0 give different hashes although they compare equal.
  auto real = [&bytes](float v) { bytes(&v, sizeof v); };
  const double time = world.time().scaledTime;
  const uint64_t random = world.random().digest();
  bytes(&time, sizeof time);
  bytes(&random, sizeof random);
  real(world.time().effectiveScale());
  if (fk && fk->LocalPlayer && fk->Enemy) {
    real(fk->minutes);
    real(fk->seconds);
    for (const engine::GameObject* f : {fk->LocalPlayer, fk->Enemy}) {
      const glm::vec3 at = f->transform().position();
      const glm::quat q = f->transform().rotation();
      for (float v : {at.x, at.y, at.z, q.w, q.x, q.y, q.z}) real(v);
      if (const auto* stats = f->getComponent<User_Stats>()) {
        real(stats->Health);
        real(stats->Stamina);
      }
      if (const auto* anim = f->getComponent<engine::Animator>()) {
        const engine::AnimatorStateInfo state = anim->currentState();
        bytes(state.name.data(), state.name.size());
        real(state.normalizedTime);
      }
    }
  }
  // Folds the upper half into the lower so that both affect the short result: 0x0000000200000005
  // gives 5 ^ 2 = 7.
  return static_cast<uint32_t>(h ^ (h >> 32));
}

const FKManage* StateCheck::FightFinder::find(engine::World& world) {
  // Objects go only with their scene here, so a pointer found after a load lasts until the next.
  if (world.scenes().loadsCompleted() != loads_) {
    loads_ = world.scenes().loadsCompleted();
    // A null result is kept as well, so a scene without a director is searched once, not every
    // frame.
    fight_ = world.findObjectOfType<FKManage>(true);
  }
  return fight_;
}

uint64_t StateCheck::hashOf(const Values& values) {
  uint64_t h = 1469598103934665603ull;
  auto fold = [&h](const std::string& s) {
    // Read as unsigned char, since a negative char would be sign-extended and flip the upper bits
    // of the hash too.
    for (unsigned char b : s) h = (h ^ b) * 1099511628211ull;
  };
  for (const auto& [name, value] : values) {
    fold(name);
    // The separators keep name and value apart: without them "ab" with "c" would hash like "a"
    // with "bc".
    fold("=");
    fold(value);
    fold(";");
  }
  return h;
}

std::optional<std::string> StateCheck::differenceFrom(const StateCheck& recorded) const {
  if (hash == recorded.hash && values == recorded.values) return std::nullopt;
  for (const auto& [name, value] : recorded.values) {
    const std::string* mine = nullptr;
    // The search runs to the end, so the last entry of a repeated name would count.
    for (const auto& [n, v] : values)
      if (n == name) mine = &v;
    if (!mine) return name + ": recorded " + readable(value) + ", missing from the replay";
    if (*mine != value) return name + ": recorded " + readable(value) + ", replayed " + readable(*mine);
  }
  // Reached once every recorded entry has an equal here, which leaves entries that only the replay
  // has.
  for (const auto& [name, value] : values) {
    bool found = false;
    for (const auto& [n, v] : recorded.values) found = found || n == name;
    if (!found) return name + ": not recorded, replayed " + readable(value);
  }
  // Each name and value has matched by now, so what differs is the stored hash or the order of the
  // entries.
  return "the state hash: recorded " + std::to_string(recorded.hash) + ", replayed " + std::to_string(hash);
}

}  // namespace game
