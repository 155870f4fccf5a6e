#include "game/arena/Ring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void Ring::enforce() {
  // Most of the rigs stay hidden all fight: the shown ones are picked again only when
  // something is shown or hidden, or Fighters itself changes.
  std::vector<engine::Transform*>& live = live_;
  const uint64_t shown = world().shownVersion();
  if (!picked_ || pickedAt_ != shown || pickedFrom_ != Fighters) {
    live.clear();
    for (engine::Transform* f : Fighters)
      if (f && f->gameObject().activeInHierarchy()) live.push_back(f);
    pickedFrom_ = Fighters;
    pickedAt_ = shown;
    picked_ = true;
    settledAt_ = 0;
  }
  engine::Transform& ring = transform();
  if (settledAt_ != 0 && settledSizes_[0] == RopeHalfWidth && settledSizes_[1] == BodyRadius &&
      settledSizes_[2] == MinSeparation && ring.unchangedSince(settledAt_)) {
    bool still = true;
    for (const engine::Transform* f : live) still = still && f->placeUnchangedSince(settledAt_);
    if (still) return;
  }
  settledAt_ = 0;
  if (alignedAt_ == 0 || !ring.unchangedSince(alignedAt_)) {
    aligned_ = ring.position() == glm::vec3(0.0f) && ring.rotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
               ring.lossyScale() == glm::vec3(1.0f);
    alignedAt_ = world().transformChanges();
  }
  const float limit = std::max(0.0f, RopeHalfWidth - BodyRadius);

  std::vector<glm::vec3>& local = local_;
  std::vector<glm::vec3>& placed = placed_;
  local.clear();
  placed.clear();
  for (engine::Transform* f : live) {
    placed.push_back(f->position());
    // Into and out of an aligned ring's frame gives back the same values (a zero may only change
    // sign, and compares equal): the two transforms are spared every step.
    local.push_back(aligned_ ? placed.back() : ring.inverseTransformPoint(placed.back()));
  }
  // Separating can push a fighter into the ropes and the clamp back into the other; each round
  // halves what is left of the overlap, so a few rounds settle both rules.
  for (int round = 0; round < 16; ++round) {
    bool overlapped = false;
    for (std::size_t i = 0; i < local.size(); ++i)
      for (std::size_t j = i + 1; j < local.size(); ++j) {
        glm::vec2 d(local[j].x - local[i].x, local[j].z - local[i].z);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len >= MinSeparation - 1e-4f) continue;
        overlapped = true;
        // Coincident fighters part along the ring's x axis rather than not at all.
        const glm::vec2 n = len > 1e-5f ? d / len : glm::vec2(1.0f, 0.0f);
        const float push = (MinSeparation - len) * 0.5f;
        local[i].x -= n.x * push;
        local[i].z -= n.y * push;
        local[j].x += n.x * push;
        local[j].z += n.y * push;
      }
    for (glm::vec3& p : local) {
      p.x = std::clamp(p.x, -limit, limit);
      p.z = std::clamp(p.z, -limit, limit);
    }
    if (!overlapped) break;
  }
  // A fighter's position is still the one read above unless a fighter placed before it has
  // moved (it could hang below that one).
  bool moved = false;
  for (std::size_t i = 0; i < live.size(); ++i) {
    const glm::vec3 world = aligned_ ? local[i] : ring.transformPoint(local[i]);
    const glm::vec3 now = moved ? live[i]->position() : placed[i];
    // Keep the fighter's own height exactly; only the canvas position is the ring's business.
    if (world.x != now.x || world.z != now.z) {
      live[i]->setPosition(glm::vec3(world.x, now.y, world.z));
      moved = true;
    }
  }
  if (!moved) {
    settledAt_ = world().transformChanges();
    settledSizes_[0] = RopeHalfWidth;
    settledSizes_[1] = BodyRadius;
    settledSizes_[2] = MinSeparation;
  }
}

}  // namespace game
