// "первый шаг": a "0" into the field of every ticked marker.
#pragma once

#include "WindowPort.h"

// Reads only the markers, writes only their fields; cannot fail.
void RunFirstStep(TWindowPort& window) noexcept;
