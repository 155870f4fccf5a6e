#pragma once
// A window on the offscreen driver with the renderer and the UI painter, for the drawing
// tests: it draws a world's frame as the game's window does (the scene, then the UI when the
// world has an event system), reads it back, and leaves it beside the test as a PNG for a
// person to look at.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/render/PixelFrame.h"

class OffscreenView {
 public:
  explicit OffscreenView(glm::ivec2 size) : size_(size) {
    engine::WindowOptions o;
    o.width = size.x;
    o.height = size.y;
    o.vsync = false;
    window_ = std::make_unique<engine::Window>(o);
    renderer_ = std::make_unique<engine::Renderer>();
    painter_ = std::make_unique<engine::UiPainter>();
  }

  // The frame of world at this many seconds of its clock, written to png.
  PixelFrame draw(const engine::World& world, const char* png, double seconds) {
    renderer_->render(world, window_->drawableSize(), seconds);
    if (const auto* ui = world.system<engine::EventSystem>()) painter_->draw(ui->drawList(), window_->drawableSize());
    PixelFrame f{size_, renderer_->readPixels(window_->drawableSize())};
    engine::writePng(png, size_.x, size_.y, f.rgba);
    return f;
  }

  engine::Window& window() { return *window_; }
  engine::Renderer& renderer() { return *renderer_; }

 private:
  glm::ivec2 size_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::UiPainter> painter_;
};
