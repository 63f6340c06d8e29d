// The championship's timing gauge: a rounded frame around a grey well in which
// the gauge picture is revealed from the bottom up by a mask that falls and rises
// without end. Stopping it turns the fill of that moment into the launch power.
#pragma once

#include "RoundedBoxSprite.h"

class PowerGaugeSprite : public RoundedBoxSprite {
public:
    // Starts moving at once; released by the engine when removed.
    static PowerGaugeSprite* create(const zw::Size& size, const zw::Color3B& color, float radius, int detail);

    bool init(const zw::Size& size, const zw::Color3B& color, float radius, int detail) override;
    virtual zw::Sprite* getBar() const;
    virtual void setBar(zw::Sprite* mask);

    // Half a cycle (full to empty) lasts (technique + heart / 2) / 255 s, at least 0.15 s.
    void startBarAnimation();
    // Freezes the mask and stores (power + heart / 2) x fill as the game's score.
    void stopBarAnimation();
    // Seconds of one fall (or rise) for the current abilities, or for these.
    static float halfCycleSeconds();
    static float halfCycleSeconds(int tech, int heart);

    const char* kindName() const override { return "PowerGaugeSprite"; }

protected:
    PowerGaugeSprite() = default;
    ~PowerGaugeSprite() override;

private:
    zw::Sprite* bar = nullptr;  // the clipping stencil, retained by its clipping node
};
