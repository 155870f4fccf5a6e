/*
 * Plays one bout to its end in a world of its own and turns the outcome into a report that can
 * print itself as JSON. A constructor derives the world's seed, builds the bout and stamps the
 * report with the seed and fight number. The run then ticks the world frame by frame, reading the
 * knocked-out bodies and the time scale to tell when the fight is over. Only after that loop are
 * the fighters' final figures copied into the report.
 */
#include "game/content/WatchFight.h"

#include "engine/anim/AnimationSystem.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/fighter/BlowTally.h"
#include "game/content/FighterLooks.h"
#include "game/fighter/User_Stats.h"

namespace game {
namespace {

// How long to run on after the knock-out for the slow motion and the winner's celebration.
constexpr double kAfterKnockOutSeconds = 4.0;

uint64_t splitmix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Dividing by the whole scale gives the double nearest the decimal (a product by 0.01 would not).
double rounded(double v, double perUnit) { return std::round(v * perUnit) / perUnit; }

}  // namespace

// The fight number is mixed before the XOR so that seed and number cannot trade places: with a
// plain XOR, seed 1 fight 2 and seed 2 fight 1 would both give 3.
uint64_t WatchFight::fightSeed(uint64_t seed, int fight) { return splitmix(seed ^ splitmix(static_cast<uint64_t>(fight))); }

WatchFight::WatchFight(const FighterContent& content, uint64_t seed, int fight)
    : world_(std::make_unique<engine::World>(fightSeed(seed, fight))) {
  // The report is the output; the fighters' own log lines (a balance ratio per blow) stay out
  // of the way.
  world_->log().setStderr(false);
  BoutOptions o;
  engine::Random& r = world_->random();
  o.redLook = r.rangeInt(0, static_cast<int>(kFighterCount));
  // Draws from one look fewer, then steps over red's, so the two always differ without a redraw.
  // With red at 4, draws 0..3 stand and 4..13 become 5..14.
  o.blueLook = r.rangeInt(0, static_cast<int>(kFighterCount) - 1);
  if (o.blueLook >= o.redLook) ++o.blueLook;
  bout_ = Bout::build(*world_, content, o);
  report_.seed = seed;
  report_.fight = fight;
}

WatchFight::WatchFight(const FighterContent& content, uint64_t seed, int fight, const BoutOptions& options)
    : world_(std::make_unique<engine::World>(fightSeed(seed, fight))) {
  world_->log().setStderr(false);
  bout_ = Bout::build(*world_, content, options);
  report_.seed = seed;
  report_.fight = fight;
}

WatchFight::~WatchFight() = default;

const FightReport& WatchFight::run() {
  if (ran_) return report_;
  ran_ = true;
  engine::World& w = *world_;
  // Nothing draws a headless fight: the animators skip their poses, which no game rule reads.
  engine::AnimationSystem::ensure(w).evaluatePoses = false;
  // Negative means not seen yet; each is set once, to the game time of the frame that first shows
  // it.
  double knockOutAt = -1.0, slowFrom = -1.0, slowTo = -1.0;
  for (;;) {
    w.tick(kFrameSeconds);
    const double now = w.time().scaledTime;
    if (knockOutAt < 0.0) {
      const bool redDown = bout_.red.body->activeSelf();
      const bool blueDown = bout_.blue.body->activeSelf();
      if (redDown || blueDown) {
        knockOutAt = now;
        // If both bodies show in the same frame, red counts as down and blue wins.
        report_.winner = redDown ? 1 : 0;
      } else if (now >= kMaxGameSeconds) {
        break;
      }
    }
    if (slowFrom < 0.0 && w.time().timeScale < 1.0f) slowFrom = now;
    // The exact comparison holds because HitReaction's StopSlowMo assigns 1.0f outright rather
    // than easing back to it.
    if (slowFrom >= 0.0 && slowTo < 0.0 && w.time().timeScale == 1.0f) slowTo = now;
    if (knockOutAt >= 0.0) {
      const FighterRig& winner = report_.winner == 0 ? bout_.red : bout_.blue;
      if (slowTo >= 0.0 && winner.animator->currentState().isName("Celebrate")) report_.winnerCelebrated = true;
      if (report_.winnerCelebrated || now - knockOutAt > kAfterKnockOutSeconds) break;
    }
  }
  // The time of the knock-out itself, without the run-on: down at 62.5 and celebrating at 65
  // reports 62.5.
  report_.seconds = knockOutAt >= 0.0 ? knockOutAt : w.time().scaledTime;
  if (slowFrom >= 0.0 && slowTo >= 0.0) report_.slowMotionSeconds = slowTo - slowFrom;
  collect();
  return report_;
}

void WatchFight::collect() {
  // Red first, the same order as winner's 0 and 1, which json() uses as an index into fighters.
  const FighterRig* rigs[2] = {&bout_.red, &bout_.blue};
  for (int i = 0; i < 2; ++i) {
    FighterReport& f = report_.fighters[static_cast<std::size_t>(i)];
    f.look = rigs[i]->look;
    f.name = std::string(fighterLook(rigs[i]->look).name);
    f.health = rigs[i]->stats->Health;
    f.thrown = rigs[i]->tally->thrown;
    f.landed = rigs[i]->tally->landed;
    f.blocked = rigs[i]->tally->blocked;
  }
}

std::string FightReport::json() const {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["fight"] = fight;
  // A winner of -1 must not reach the index; a default-constructed json value prints as null.
  j["winner"] = winner >= 0 ? nlohmann::ordered_json(fighters[static_cast<std::size_t>(winner)].name) : nlohmann::ordered_json();
  j["seconds"] = rounded(seconds, 100.0);
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const FighterReport& f : fighters) {
    nlohmann::ordered_json o;
    o["name"] = f.name;
    o["health"] = rounded(f.health, 10.0);
    o["thrown"] = f.thrown;
    o["landed"] = f.landed;
    o["blocked"] = f.blocked;
    list.push_back(o);
  }
  j["fighters"] = list;
  if (level) j["level"] = *level;
  if (coins) j["coins"] = *coins;
  return j.dump();
}

}  // namespace game
