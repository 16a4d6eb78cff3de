// "первый шаг": a "0" into the field of every ticked marker.
#pragma once

#include "Quantities.h"
#include "WindowPort.h"

#include <array>

struct TMarkerPair {
    int checkBox;
    int edit;
    TQuantity quantity;
};

extern const std::array<TMarkerPair, QuantityCount> MarkerPairs;

// Reads only the markers, writes only their fields; cannot fail.
void RunFirstStep(TWindowPort& window) noexcept;
