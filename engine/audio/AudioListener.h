#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene: the Mixer hears positioned sounds from this object's world position,
// panning by its right axis (+X). Put one on the main camera. With several, the first shown,
// enabled one in creation order is used; with none, sounds are heard from the world origin
// facing +Z (and the mixer warns once).
class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)
};

}  // namespace engine
