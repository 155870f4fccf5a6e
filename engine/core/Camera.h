#pragma once
#include "engine/core/Component.h"

namespace engine {

// A camera on a scene object, looking along the object's forward axis (+Z). The main camera is
// the shown, enabled camera on an object tagged "MainCamera" (World::mainCamera).
class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees, (0, 180)
  float nearClip = 0.1f;      // metres
  float farClip = 500.0f;     // metres
  // On a screen narrower than this (width / height), the vertical field widens so that the view
  // keeps the width it has at this aspect: a portrait phone still shows what a square one would
  // side to side. 0 (the default) keeps the vertical field whatever the shape.
  float keepWidthDownTo = 0.0f;
};

}  // namespace engine
