/*
 * Derives each fight's world seed from the watch seed, and writes a finished fight's report as one
 * line of JSON with its keys in insertion order.
 */
#include "game/watch/FightReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace game {
namespace {

uint64_t splitmix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Dividing by the whole scale gives the double nearest the decimal (a product by 0.01 would not).
double rounded(double v, double perUnit) { return std::round(v * perUnit) / perUnit; }

}  // namespace

// The fight number is mixed before the xor: with a plain xor, seed 1 fight 2 and seed 2 fight 1
// would both start from 3.
uint64_t fightSeed(uint64_t seed, int fight) { return splitmix(seed ^ splitmix(static_cast<uint64_t>(fight))); }

std::string FightReport::json() const {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["fight"] = fight;
  // A negative winner becomes null and must not reach the index.
  j["winner"] = winner >= 0 ? nlohmann::ordered_json(fighters[static_cast<std::size_t>(winner)].name) : nlohmann::ordered_json();
  // Kept to hundredths: 12.3456 becomes 1235 / 100 = 12.35.
  j["seconds"] = rounded(seconds, 100.0);
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const FighterReport& f : fighters) {
    nlohmann::ordered_json o;
    o["name"] = f.name;
    o["health"] = rounded(f.health, 10.0);
    o["thrown"] = f.thrown;
    o["landed"] = f.landed;
    o["blocked"] = f.blocked;
    o["attacks"] = f.attacks;
    list.push_back(o);
  }
  j["fighters"] = list;
  if (level) j["level"] = *level;
  if (coins) j["coins"] = *coins;
  return j.dump();
}

}  // namespace game
