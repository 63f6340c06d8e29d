// The heroine: an animated skeleton chosen by her outfit and body type, anchored
// between her feet. She offers the motions the scenes use during dialogue and
// greets a new body type with a rising "Body Change!" caption.
#pragma once

#include <string>

#include "DataManager.h"
#include "zw/Sprite.h"

namespace zw {
class Action;
class Node;
}

class CharacterSprite : public zw::Sprite {
public:
    // Body type from the game state at creation. Released by the engine when removed.
    static CharacterSprite* create(Crothes clothes);
    // "res/Skeleton_<outfit>_<body type>.csb".
    static std::string skeletonFile(Crothes clothes, CharaState state);
    // Forgets the body type last seen, as a fresh launch does (tests, the gallery).
    static void resetLastSeenState();

    virtual bool init(Crothes outfit);
    virtual CharaState getState() const;
    virtual void setState(CharaState bodyType);

    Crothes getClothes() const { return clothes; }
    // The loaded skeleton, or nullptr when its file could not be read.
    zw::Node* getSkeleton() const { return skeleton; }

    // Starts the skeleton's own looping timeline.
    void boneAnimate();
    // One-shot motions during dialogue.
    void moveOutOfRoom();
    void moveInRoom();
    void tumble();
    void jump();
    // The caption shown when the body type has grown since the last heroine.
    void levelUpAnimate();
    // An action for her to run: she turns to `degrees` over `seconds`, eased in at
    // `rate`, about the middle of her body (her skeleton turns inside her, so her
    // anchor between the feet, and what her position means, stay as they are).
    zw::Action* turnAboutMiddle(float seconds, float degrees, float rate);
    // The turn of her body: her skeleton's rotation added to her own.
    float getBodyRotation() const;
    // Endless idle motions, one per body type.
    void animatePuyopuyo();
    void animateJump();
    void animateSoftMacho();
    void animateGorilla();

    const char* kindName() const override { return "CharacterSprite"; }

protected:
    CharacterSprite() = default;

private:
    float parentWidth() const;
    // The 20-unit hop of the walking motions, after `wait` seconds.
    void hopAfter(float wait);
    float skeletonHeight() const;

    CharaState state = CharaSlim;
    zw::Node* skeleton = nullptr;  // child
    Crothes clothes = CrothesEveryday;
};
