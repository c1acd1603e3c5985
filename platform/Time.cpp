/*
 * Advances the scene's clock by one frame and rounds seconds to microseconds.
 */
#include "platform/Time.h"

#include <cmath>

namespace engine {

std::int64_t Time::ToMicros(double seconds) { return std::llround(seconds * 1e6); }

void Time::Advance(double unscaledDelta) {
    if (!(unscaledDelta >= 0.0)) unscaledDelta = 0.0;  // also NaN
    ++_frame;
    _unscaledDelta = float(unscaledDelta);
    _unscaledNow += unscaledDelta;
    // At scale 0.5, a 0.02 s frame adds 0.01 s.
    const double scaled = unscaledDelta * double(_scale);
    _delta = float(scaled);
    _now += scaled;
}

}  // namespace engine
