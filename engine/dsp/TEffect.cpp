/*
 * Default bodies for effects without parameters, tempo or meters, plus an activity flag. It starts
 * at 1, and a change to 1 clears the signal state.
 */
#include "engine/dsp/TEffect.h"

void TEffect::prepare (int, int, float) {}

int TEffect::getInfo (EffectInfo&) { return 0; }

float TEffect::setParameter (int, bool, float) { return -1.0f; }

void TEffect::setTempo (float) {}

float TEffect::getMeterDb (int) { return 0.0f; }

void TEffect::setActive (int flag)
{
    if (flag == active.load (std::memory_order_relaxed))
        return;

    active.store (flag, std::memory_order_relaxed);

    if (flag == 1)
        reset();
}
