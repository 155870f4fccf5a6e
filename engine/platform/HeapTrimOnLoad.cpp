/*
 * Passes each scene load on to the heap trim, whatever the scene.
 */
#include "engine/platform/HeapTrimOnLoad.h"

#include "engine/platform/HeapTuning.h"

namespace engine {

void HeapTrimOnLoad::onSceneLoad(World&, int, const std::string&) { giveBackFreeHeapPages(); }

}  // namespace engine
