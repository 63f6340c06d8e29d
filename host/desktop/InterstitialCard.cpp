/*
 * Draws a full-screen advertisement in one of two styles, chosen by the network it is created for.
 * The factory stores the two callbacks, hooks up the keys, and then runs one of the two page
 * builders. Both builders add their background first and their content after it, then finish in a
 * shared routine that adds the close and open buttons from the stored callbacks. The callbacks
 * must therefore be in place before a page is built.
 */
#include "InterstitialCard.h"

#include "CardKit.h"
#include "zw/Action.h"
#include "zw/DrawNode.h"
#include "zw/ColorLayer.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Sprite.h"

namespace host {
namespace {

// A picture `side` units wide, centred at `at`.
zw::Sprite* picture(const std::string& file, float side, const zw::Vec2& at) {
    // The width comes from the shared helper; this wrapper adds the position, so a sprite can be
    // made and placed in one expression.
    zw::Sprite* s = card::picture(file, side);
    s->setPosition(at);
    return s;
}

}  // namespace

InterstitialCard* InterstitialCard::create(const zw::Size& screen, InterstitialNetwork network,
                                           std::function<void()> onClose, std::function<void()> onOpen) {
    auto* card = new InterstitialCard();
    card->autorelease();
    // The members are filled before anything reads them: the keys take them just below, and
    // addButtons takes them at the end of either builder.
    card->onClose_ = std::move(onClose);
    card->onOpen_ = std::move(onOpen);
    host::card::modalKeys(card, card->onClose_, card->onOpen_);
    card->setContentSize(screen);
    // Any value other than First gets the dark page, so a new network would need its own branch
    // here.
    if (network == InterstitialNetwork::First) {
        card->buildLight(screen);
    } else {
        card->buildDark(screen);
    }
    return card;
}

// The first network's look: a white page, a grey header with an "Ad" badge.
void InterstitialCard::buildLight(const zw::Size& screen) {
    const float w = screen.width, h = screen.height;
    addChild(card::backdrop(screen, zw::Color4B(250, 250, 250, 255)));
    // The header is 0.08 of the height and starts at 0.92, so it ends exactly at the top edge.
    // addButtons repeats the 0.08 to keep the close button below it.
    zw::ColorLayer* header = zw::ColorLayer::create(zw::Color4B(232, 234, 237, 255), w, h * 0.08f);
    header->setPosition(0.f, h * 0.92f);
    addChild(header);
    // The box is placed by its lower left corner and the label by its middle. Half of the box,
    // 0.025h across and 0.015h up, gives the label's place: 0.945h + 0.015h = 0.96h.
    zw::DrawNode* badge = card::roundedBox(zw::Size(h * 0.05f, h * 0.03f), h * 0.006f, zw::Color4B(251, 188, 5, 255));
    badge->setPosition(w * 0.04f, h * 0.945f);
    addChild(badge);
    zw::Label* ad = card::text("Ad", h * 0.02f, 0.f, zw::Color4B(255, 255, 255, 255));
    ad->setPosition(w * 0.04f + h * 0.025f, h * 0.96f);
    addChild(ad);
    zw::Label* net = card::text("Interstitial · network 1", h * 0.02f, 0.f, zw::Color4B(95, 99, 104, 255),
                                zw::TextHAlignment::LEFT);
    // Anchored at its left edge, the label starts 0.02w after the badge, whose right edge is at
    // 0.04w + 0.05h, and a longer text grows to the right instead of over the badge.
    net->setAnchorPoint(zw::Vec2(0.f, 0.5f));
    net->setPosition(w * 0.06f + h * 0.05f, h * 0.96f);
    addChild(net);

    zw::Sprite* icon = picture("housead/noodle_tower.png", w * 0.5f, zw::Vec2(w * 0.5f, h * 0.64f));
    // The two factors multiply to 1, so the pulse returns to the sprite's own starting scale after
    // each round. Changing one factor alone would make the picture grow or shrink without end.
    icon->runAction(zw::repeatForever(zw::seq({zw::scaleBy(0.8f, 1.04f), zw::scaleBy(0.8f, 1.f / 1.04f)})));
    addChild(icon);
    zw::Label* title = card::text(card::localized("Noodle Tower", "ヌードルタワー"), h * 0.05f, 0.f,
                                  zw::Color4B(32, 33, 36, 255));
    title->setPosition(w * 0.5f, h * 0.40f);
    addChild(title);
    zw::Label* body = card::text(card::localized("Stack steaming bowls up to the clouds. Don't spill a drop!",
                                                 "湯気の立つどんぶりを雲の上まで積み上げよう。一滴もこぼさずに！"),
                                 h * 0.026f, w * 0.8f, zw::Color4B(95, 99, 104, 255));
    body->setPosition(w * 0.5f, h * 0.32f);
    addChild(body);
    addButtons(screen, zw::Color4B(218, 220, 224, 255), zw::Color4B(60, 64, 67, 255), zw::Color4B(26, 115, 232, 255),
               zw::Color4B(255, 255, 255, 255), card::localized("Install", "インストール"), h * 0.18f);
}

// The second network's look: a night-purple page, a gold pill, its tag at the foot.
void InterstitialCard::buildDark(const zw::Size& screen) {
    const float w = screen.width, h = screen.height;
    addChild(card::backdrop(screen, zw::Color4B(43, 31, 92, 255)));
    // This layer covers the lower 0.45 of the page, and must follow the backdrop to be seen over
    // it.
    zw::ColorLayer* lower = zw::ColorLayer::create(zw::Color4B(106, 63, 160, 255), w, h * 0.45f);
    addChild(lower);
    // The halo shares the picture's centre and is added before it, so it shows behind. Its radius
    // of 0.36w reaches past the picture's half width of 0.25w. It swells with absolute scales,
    // which suits a shape drawn at scale 1.
    zw::DrawNode* halo = card::disc(w * 0.36f, zw::Color4B(255, 210, 122, 60));
    halo->setPosition(w * 0.5f, h * 0.62f);
    halo->runAction(zw::repeatForever(zw::seq({zw::scaleTo(1.f, 1.1f), zw::scaleTo(1.f, 0.95f)})));
    addChild(halo);
    addChild(picture("housead/moon_bakery.png", w * 0.5f, zw::Vec2(w * 0.5f, h * 0.62f)));
    zw::Label* title = card::text(card::localized("MOON BAKERY", "月のパン屋さん"), h * 0.055f, 0.f,
                                  zw::Color4B(255, 210, 122, 255));
    title->setPosition(w * 0.5f, h * 0.38f);
    addChild(title);
    zw::Label* body = card::text(card::localized("Bake crescent rolls for a town that only wakes up at night.",
                                                 "夜にだけ目をさます町で、三日月パンを焼こう。"),
                                 h * 0.026f, w * 0.8f, zw::Color4B(240, 232, 255, 255));
    body->setPosition(w * 0.5f, h * 0.30f);
    addChild(body);
    zw::Label* net = card::text("Interstitial · network 2", h * 0.02f, 0.f, zw::Color4B(200, 185, 235, 255));
    net->setPosition(w * 0.5f, h * 0.04f);
    addChild(net);
    addButtons(screen, zw::Color4B(0, 0, 0, 120), zw::Color4B(255, 255, 255, 255), zw::Color4B(255, 196, 60, 255),
               zw::Color4B(43, 31, 92, 255), card::localized("Play now", "今すぐ遊ぶ"), h * 0.17f);
}

// Both pages share this layout and differ in colours, label and the height of the open button.
// Called last, it puts the buttons above the rest of the page.
void InterstitialCard::addButtons(const zw::Size& screen, const zw::Color4B& closeFill, const zw::Color4B& cross,
                                  const zw::Color4B& openFill, const zw::Color4B& openText,
                                  const std::string& openLabel, float openY) {
    const float w = screen.width, h = screen.height;
    const float r = h * 0.03f;
    zw::MenuItem* close = card::closeButton(r, closeFill, cross, DesktopInterstitials::kCloseName, onClose_);
    // With r = 0.03h the centre lies 0.048h in from the right edge and at h - 0.048h - 0.08h =
    // 0.872h. The top of the circle is then at 0.902h, clear of the light page's header at 0.92h.
    close->setPosition(w - r * 1.6f, h - r * 1.6f - h * 0.08f);
    addChild(card::menuOf(close));
    zw::MenuItem* open = card::button(openLabel, zw::Size(w * 0.6f, h * 0.07f), openFill, openText,
                                      DesktopInterstitials::kOpenName, onOpen_);
    open->setPosition(w * 0.5f, openY);
    addChild(card::menuOf(open));
}

}  // namespace host
