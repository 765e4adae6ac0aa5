/*
 * Adds image components to objects, from named art or from generated shapes. Art supplies sprites
 * for Picture, while Flat is the base that Disc recolours and reshapes, and Glow puts a Disc on a
 * new node. Images ignore the pointer unless the caller asks for hits.
 */
#include "ui/kit/Picture.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "ui/Ultils.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"

using namespace engine;

namespace kit {

ui::SpritePtr Art(const std::string& name, ui::SpriteBorder border) {
    ui::SpritePtr sprite = Ultils::GetSprite(name);
    if (!border.any()) return sprite;
    // The first lookup supplies the art's size, which the bordered sprite has to be given
    // explicitly.
    return ui::Sprite::Named(name, sprite->size, border);
}

ui::Image* Picture(GameObject& object, ui::SpritePtr sprite, bool hits) {
    auto* image = object.AddComponent<ui::Image>();
    image->SetSprite(std::move(sprite));
    image->raycastTarget = hits;
    // The border alone decides the slicing, so callers choose it through Art; a null sprite leaves
    // the type as it was.
    if (image->sprite() && image->sprite()->border.any()) image->type = ui::ImageType::Sliced;
    return image;
}

ui::Image* Flat(GameObject& object, unsigned rgb, float alpha, float radius, bool hits) {
    auto* image = object.AddComponent<ui::Image>();
    // Slicing keeps the corners at their radius whatever the rectangle's size; with radius 0 no
    // sprite is set and the colour fills the plain rectangle.
    if (radius > 0) {
        image->SetSprite(ui::ShapeSprites::RoundedRect(radius));
        image->type = ui::ImageType::Sliced;
    }
    image->color = Color::Hex(rgb, alpha);
    image->raycastTarget = hits;
    return image;
}

ui::Image* Disc(GameObject& object, unsigned rgb, float alpha, float diameter, bool hits) {
    // Radius 0 skips the rounded sprite, which the circle would replace anyway.
    auto* image = Flat(object, rgb, alpha, 0, hits);
    image->SetSprite(ui::ShapeSprites::Circle(diameter));
    image->type = ui::ImageType::Simple;
    return image;
}

void Glow(GameObject& parent, const std::string& name, Vec2 position, float diameter, unsigned rgb, float alpha) {
    auto& glow = Node(name, parent, kCentre, position, {diameter, diameter});
    Disc(glow.gameObject(), rgb, alpha, diameter);
}

}  // namespace kit
