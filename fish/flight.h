// The fish's flight: arcs that dip downward, a stop at some arc ends, and
// while stopped now and then a punch (facing right) or a blink (facing left);
// it holds still while the pointer is near.
//
// A value: its state is the window's top-left corner, which way the fish
// faces and drifts, and the swing of the last moving tick. The phase is not
// kept here: it is the movement timer's period (the period is the state, and
// the ticks obey it), handed to each step and returned anew.
//
// On a screen of scale k every length is k times as long (the step, the
// swing, the drift, the hold box): the flight is the one at scale 1, in units
// of k pixels.
#pragma once

#include <functional>

#include "fish/pictures.h"
#include "settings_file/settings.h"
#include "ui/geometry.h"

namespace kw {

// What the fish is doing, as the movement timer's period says it.
enum class Phase {
    Moving,    // any other period: the settings' interval, or the first second
    Stopped,   // at an arc end, normal pose
    Punching,  // punching (facing right) or blinking (facing left)
};

// A settings interval of 200 or 500 reads as punching or stopped: the period
// is the only record of the phase.
Phase phaseOf(unsigned period);

// What one tick does.
struct FlightStep {
    // The pointer is in the hold box: nothing changes, nor would it at the
    // next ticks while the pointer stays where it is. The rest is as it was.
    bool held = false;
    unsigned period = 0;  // the movement timer's period from now on
    Pose pose = Pose::FacingLeft;
    Point corner;  // the window's top-left corner from now on
};

class Flight {
public:
    // At `corner`; by default aimed right and down, as at start-up, where the
    // corner is an arc end and the first tick re-aims at the pointer anyway.
    explicit Flight(Point corner = {}, bool facingRight = true, bool driftingDown = true,
                    int lastSwing = 0)
        : corner_(corner), facingRight_(facingRight), driftingDown_(driftingDown),
          lastSwing_(lastSwing) {}

    // One movement tick: hold near the pointer, end a punch or blink, maybe
    // start one, or move along the arc. `period` is the timer's now; the
    // settings give the moving period and whether the fish stops at arc
    // ends; `draw` gives 0, 1 or 2, and is taken on every tick that gets past
    // the hold and a punch's end.
    FlightStep step(Point pointer, unsigned period, const Settings& settings, int scale,
                    const std::function<int()>& draw);

    Point corner() const { return corner_; }
    bool facingRight() const { return facingRight_; }
    bool driftingDown() const { return driftingDown_; }
    // The swing applied at the last moving tick, in units of the scale.
    int lastSwing() const { return lastSwing_; }

    // Put elsewhere (a drag): the flight goes on from there.
    void placeAt(Point corner) { corner_ = corner; }
    // Woken: facing left until the next arc end re-aims.
    void faceLeft() { facingRight_ = false; }
    // The normal pose of the way it faces.
    Pose facingPose() const { return facingRight_ ? Pose::FacingRight : Pose::FacingLeft; }

private:
    Point corner_;
    bool facingRight_;
    bool driftingDown_;
    int lastSwing_;
};

// The arc's swing at a left edge: |trunc(sin(left / 15) × 25)|, in extended
// precision. 0 marks an arc end.
int swing(int left);

}  // namespace kw
