// The translucent layer over the jump scene between the rules card and the launch:
// two instruction lines slide in, the power gauge moves until the first tap stops
// it (which stores the launch power), a ring counts down 3, 2, 1 with a beep each,
// "PUSH!" grows in, and the next tap fades the layer away and, no longer
// swallowed, reaches the jump scene below in the same touch. Taps in any other
// phase are claimed and ignored. Keys: Space or Enter are the tap.
#pragma once

#include "zw/ColorLayer.h"

class PowerGaugeSprite;

namespace zw {
class BitmapLabel;
class Label;
class RadialProgress;
class TouchListener;
}  // namespace zw

class PrepareLayer : public zw::ColorLayer {
public:
    // The phase of the layer.
    enum PrepareCondition : int {
        Waiting = 0,       // instructions sliding in, or the count-down running: taps do nothing
        GaugeRunning = 1,  // a tap stops the gauge
        LaunchReady = 2,   // "PUSH!" shows: a tap fades the layer and reaches the jump scene
        Done = 3,          // fading out
    };

    static constexpr const char* kPushName = "Push";

    static PrepareLayer* create();

    virtual PowerGaugeSprite* getPower() const;
    virtual void setPower(PowerGaugeSprite* gauge);
    virtual PrepareCondition getCondition() const;
    virtual void setCondition(PrepareCondition phase);
    virtual zw::BitmapLabel* getTapLabel() const;
    virtual void setTapLabel(zw::BitmapLabel* label);
    virtual zw::BitmapLabel* getStopLabel() const;
    virtual void setStopLabel(zw::BitmapLabel* label);

    void createComplainAnimation();
    void removeComplainLabels();
    void createListener();
    void createGauge();
    void createCountDownAnimation();
    // The 1 ms tick of the count-down: the ring turns 0.1 % per tick.
    void passTime(float elapsed);

    zw::RadialProgress* getRing() const { return ring; }
    zw::Label* getCountLabel() const { return countLabel; }

    void onEnterTransitionDidFinish() override;
    const char* kindName() const override { return "PrepareLayer"; }

protected:
    PrepareLayer() = default;
    bool init();

private:
    // The tap logic, shared by touches and keys; true when the tap is to reach
    // the jump scene below as well.
    bool tapped();
    void showPush();

    PowerGaugeSprite* power = nullptr;  // child while the gauge shows
    PrepareCondition condition = Waiting;
    zw::BitmapLabel* tapLabel = nullptr;   // child
    zw::BitmapLabel* stopLabel = nullptr;  // child
    zw::RadialProgress* ring = nullptr;    // child
    zw::Label* countLabel = nullptr;       // child
    zw::TouchListener* listener = nullptr;  // registered for this layer
    bool entered = false;
};
