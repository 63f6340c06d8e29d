// The horizontal energy bar of the top bar: a green fill over a grey track, in a
// round-cornered frame. It is also how scenes change energy while it is on screen:
// setting its value clamps it and writes it to the game state at once.
#pragma once

#include "zw/Math.h"
#include "zw/Sprite.h"

class PhysicalBar : public zw::Sprite {
public:
    // Reads the stored energy; released by the engine when removed.
    static PhysicalBar* create(const zw::Size& size);

    virtual bool init(const zw::Size& size);
    virtual float getMaxPoint() const;
    // Stores the new maximum (the value is not clamped to it) and animates 0.3 s.
    virtual void setMaxPoint(float maxPoint);
    virtual float getPhysicalPoint() const;
    // Clamps to 0.01..max point, stores it as the energy and animates 0.5 s.
    virtual void setPhysicalPoint(float point);

    void addPhysicalPoint(float delta);
    // Scales the fill towards the current value over `duration` seconds.
    void startBarAnimation(float duration);
    void createBar();

    zw::Sprite* getBar() const { return bar; }
    const char* kindName() const override { return "PhysicalBar"; }

protected:
    PhysicalBar() = default;

private:
    // The outline laid over the bar (decoration; none when its picture is missing).
    void createFrame();
    // Horizontal scale of the one-unit-wide fill for the current value.
    float fillScale() const;

    float maxPoint = 100.f;
    float physicalPoint = 0.f;
    zw::Sprite* bar = nullptr;  // child
};
