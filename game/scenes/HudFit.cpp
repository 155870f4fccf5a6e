#include "game/scenes/HudFit.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// A line's width per glyph, in font sizes: a little above what the HUD's font averages over
// capitals and spaces, so a name judged to fit does.
constexpr float kAdvance = 0.5f;
constexpr float kMinTextScale = 0.5f, kMaxTextScale = 2.0f;

std::size_t glyphs(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void HudFit::onStart() {
  engine::UIElement* fight = Layers.empty() ? nullptr : Layers.front().element;
  if (!fight) return;
  for (engine::Text* t : world().findObjectsOfType<engine::Text>(true))
    if (t->transform().isChildOf(fight->transform())) labels_.push_back({t, t->fontSize});
  for (const Name& n : Names) {
    auto it = std::find_if(labels_.begin(), labels_.end(), [&](const Label& l) { return l.text == n.label; });
    nameBuilt_.push_back(n.label && it != labels_.end() ? it->builtSize : -1.0f);
  }
}

void HudFit::onFrame() {
  const glm::vec2 screen = engine::EventSystem::screenSizeOf(world());
  for (std::size_t i = 0; i < Layers.size(); ++i) {
    engine::UIElement* layer = Layers[i].element;
    if (!layer) continue;
    const engine::Canvas* canvas = layer->canvas();
    const float canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    const float scale = engine::Canvas::readableScale(canvasScale, screen, Layers[i].leastSize);
    fitLayer(*layer, screen, scale, canvasScale);
    if (i == 0) {
      fightScale_ = scale;
      fitText(scale, screen.x / scale);
    }
  }
}

void HudFit::fitLayer(engine::UIElement& layer, glm::vec2 screen, float scale, float canvasScale) {
  layer.anchorMin = layer.anchorMax = layer.pivot = {0.0f, 0.0f};
  layer.position = {0.0f, 0.0f};
  // Children lay out in size reference pixels, drawn at scale: together the screen.
  layer.size = screen / scale;
  const float k = canvasScale > 0.0f ? scale / canvasScale : 1.0f;
  layer.transform().setLocalScale({k, k, 1.0f});
}

void HudFit::fitText(float scale, float layerWidth) {
  const float textScale = std::clamp(TextScale, kMinTextScale, kMaxTextScale);
  const float least = kMinTextPixels / scale;
  // Only this component sizes the in-fight text once it is built: the sizes stand until the
  // text scale or the floor moves. The big names are sized again below every frame.
  if (textScale != sizedScale_ || least != sizedLeast_) {
    for (const Label& l : labels_) l.text->fontSize = std::max(l.builtSize * textScale, least);
    sizedScale_ = textScale;
    sizedLeast_ = least;
  }

  const float margin = kCornerMargin * std::min(1.0f, layerWidth / kReferenceWidth);
  const float corner = std::clamp(layerWidth * 0.5f - kMiddleWidth * 0.5f - 2.0f * margin, 0.0f, kCornerWidth);
  for (const Corner& c : Corners) {
    if (!c.group) continue;
    c.group->position.x = c.right ? -margin : margin;
    c.group->size.x = corner;
  }
  nameText_.resize(Names.size());
  for (std::size_t i = 0; i < Names.size(); ++i) {
    const Name& n = Names[i];
    if (!n.label) continue;
    // A name shrunk for a narrow corner grows back when the corner widens or the name shortens.
    if (i < nameBuilt_.size() && nameBuilt_[i] >= 0.0f) n.label->fontSize = std::max(nameBuilt_[i] * textScale, least);
    const float room = n.width * corner / kCornerWidth;
    NameText& seen = nameText_[i];
    if (seen.text != n.label->text) {
      seen.text = n.label->text;
      seen.glyphs = glyphs(seen.text);
    }
    const float wide = static_cast<float>(seen.glyphs) * kAdvance;
    if (wide * n.label->fontSize > room) n.label->fontSize = room / wide;
    // A floating-point hair under the floor still reads as the floor.
    n.label->enabled = n.label->fontSize * scale >= kMinTextPixels * 0.999f;
  }
}

}  // namespace game
