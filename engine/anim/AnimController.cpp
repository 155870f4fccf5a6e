#include "engine/anim/AnimController.h"

#include <algorithm>
#include <array>

#include "engine/anim/AnimClip.h"
#include "engine/anim/ControllerReader.h"

namespace engine {

namespace {

using Node = AnimController::BlendNode;

// Weights of a 1D blend: the two children around the value share it linearly; outside the
// thresholds the nearest end child takes all.
void weights1D(const Node& n, float v, std::span<float> w) {
  const std::size_t k = n.children.size();
  if (k == 1 || v <= n.positions[0].x) {
    w[0] = 1.0f;
    return;
  }
  if (v >= n.positions[k - 1].x) {
    w[k - 1] = 1.0f;
    return;
  }
  std::size_t i = 0;
  while (i + 2 < k && v >= n.positions[i + 1].x) ++i;
  float t = (v - n.positions[i].x) / (n.positions[i + 1].x - n.positions[i].x);
  w[i] = 1.0f - t;
  w[i + 1] = t;
}

// Gradient bands over cartesian positions: each child's influence falls linearly toward every
// other child, so a point on a child gives that child alone and weights change smoothly.
void weights2D(const Node& n, glm::vec2 p, std::span<float> w) {
  const std::size_t k = n.children.size();
  float sum = 0.0f;
  for (std::size_t i = 0; i < k; ++i) {
    float h = 1.0f;
    const glm::vec2 pi = n.positions[i];
    for (std::size_t j = 0; j < k && h > 0.0f; ++j) {
      if (j == i) continue;
      glm::vec2 d = n.positions[j] - pi;
      h = std::min(h, 1.0f - glm::dot(p - pi, d) / glm::dot(d, d));
    }
    w[i] = std::max(h, 0.0f);
    sum += w[i];
  }
  if (sum > 1e-6f) {
    for (std::size_t i = 0; i < k; ++i) w[i] /= sum;
    return;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < k; ++i)
    if (glm::dot(p - n.positions[i], p - n.positions[i]) < glm::dot(p - n.positions[best], p - n.positions[best])) best = i;
  w[best] = 1.0f;
}

void accumulate(const AnimController::State& s, int index, float weight, std::span<const AnimController::Value> values,
                std::span<float> out) {
  const Node& n = s.nodes[static_cast<std::size_t>(index)];
  if (n.clip) {
    out[static_cast<std::size_t>(n.leaf)] += weight;
    return;
  }
  // Only the children's share of the buffer is cleared: the weight functions write some of it.
  std::array<float, AnimController::kMaxBlendChildren> w;
  std::span<float> ws(w.data(), n.children.size());
  std::fill(ws.begin(), ws.end(), 0.0f);
  if (n.dimensions == 1) weights1D(n, values[n.parameterX].f, ws);
  else weights2D(n, {values[n.parameterX].f, values[n.parameterY].f}, ws);
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (ws[i] > 0.0f) accumulate(s, n.children[i], weight * ws[i], values, out);
}

}  // namespace

AnimController AnimController::parse(std::string name, const JsonCursor& root, const Skeleton& skeleton,
                                     const ClipLookup& findClip) {
  return ControllerReader(skeleton, findClip).read(std::move(name), root);
}

const char* AnimController::typeName(ParameterType type) {
  switch (type) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  return "float";
}

int AnimController::findParameter(std::string_view n) const {
  const auto it = parameterIndex_.find(n);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimController::findState(std::string_view n) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == n) return static_cast<int>(i);
  return -1;
}

void AnimController::leafWeights(const State& state, std::span<const Value> values, std::span<float> out) {
  if (state.nodes.size() == 1 && state.nodes[0].clip) {
    // A plain clip state: its one leaf takes all.
    out[0] = 1.0f;
    return;
  }
  std::fill(out.begin(), out.end(), 0.0f);
  accumulate(state, 0, 1.0f, values, out);
}

float AnimController::stateLength(const State& state, std::span<const float> weights) {
  float len = 0.0f, total = 0.0f;
  for (std::size_t i = 0; i < state.leaves.size(); ++i) {
    len += weights[i] * state.leaves[i]->length();
    total += weights[i];
  }
  return total > 1e-6f ? len / total : state.leaves.front()->length();
}

}  // namespace engine
