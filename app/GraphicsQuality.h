#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/RenderQuality.h"

class WindowRunner;

namespace engine {
class World;
}  // namespace engine

namespace game {
class Game;
}  // namespace game

// Choosing the renderer's quality for a player's machine.

// Full quality stays when the median frame drawn at full quality takes at most this long
// (milliseconds: 50 frames a second with room to spare for the rest of the game).
constexpr double kFullQualityBudgetMs = 20.0;

// The quality the frame times (milliseconds, each more than 0, any order) of a short run at full
// quality call for: Full when their median is at most kFullQualityBudgetMs, else Low. Low when
// there are none (nothing could be measured: the safe side).
engine::RenderQuality qualityForFrameTimes(std::span<const double> frameMs);

// The quality a stored setting gives: "full" and "low" are themselves; "auto", "" and anything
// else are decided by qualityForFrameTimes(measure()), with measure called only then.
engine::RenderQuality chooseRenderQuality(std::string_view stored, const std::function<std::vector<double>()>& measure);

// A short measurement: a watched fight (seeded by seed) drawn at full quality in the runner's
// window, frames not presented; returns the milliseconds of each frame after the first ones
// (whose uploads and shader work do not repeat). Takes under a second on a machine that keeps
// the budget. Leaves the runner at full quality, and the game with the measured world shown:
// start the world to play after it.
std::vector<double> measureFullQualityFrames(WindowRunner& runner, game::Game& game, uint64_t seed);

// Sets the runner's quality as a run starts, started being the run's world just made by
// restart(): forced (the command line's --quality, "" for none) wins; otherwise the player's
// setting when the game plays on saved settings, else full. "auto" is measured, which shows a
// world of its own, so restart() makes the run's world again, and a level measured from the
// settings is kept in them; beforeMeasuring, when given, runs just before a measurement (the
// window shows its loading screen meanwhile). Returns the world to run, or nullptr when
// restart() gave none.
engine::World* startAtRenderQuality(WindowRunner& runner, game::Game& game, std::string_view forced, uint64_t seed,
                                    engine::World* started, const std::function<engine::World*()>& restart,
                                    const std::function<void()>& beforeMeasuring = {});

// After each frame: a level the player picks in the settings shows at once ("auto" waits for
// the next start); nothing while forced. applied is the setting last seen, updated here.
void followRenderQuality(WindowRunner& runner, const game::Game& game, std::string_view forced, std::string& applied);
