// PLACEHOLDER: the gallery until the text, menu and table nodes arrive; for now a
// plain background and a strip of coloured boxes named "gallery_placeholder".
#include "gallery/Gallery.h"

#include "zw/Director.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

zw::Scene* createGalleryScene() {
    zw::Scene* scene = zw::Scene::create();
    const zw::Size s = zw::Director::instance().getWinSize();
    scene->setContentSize(s);

    zw::Sprite* bg = zw::Sprite::createPlain(s);
    bg->setName("gallery_background");
    bg->setColor({40, 40, 48});
    bg->setAnchorPoint({0.f, 0.f});
    scene->addChild(bg, -1);

    zw::Node* strip = zw::Node::create();
    strip->setName("gallery_placeholder");
    scene->addChild(strip);
    const zw::Color3B colors[] = {zw::Color3B::RED, zw::Color3B::ORANGE, zw::Color3B::YELLOW, zw::Color3B::GREEN,
                                  zw::Color3B::BLUE, zw::Color3B::MAGENTA};
    float side = s.width / 8.f;
    for (int i = 0; i < 6; ++i) {
        zw::Sprite* b = zw::Sprite::createPlain({side, side});
        b->setColor(colors[i]);
        b->setAnchorPoint({0.f, 0.f});
        b->setPosition(side * (1.f + static_cast<float>(i)), s.height / 2 - side / 2);
        strip->addChild(b);
    }
    return scene;
}
