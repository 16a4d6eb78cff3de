#include "FirstStep.h"

#include "Window.h"

void RunFirstStep(TWindowPort& window) noexcept
{
    // Each marker writes only its own field, so the order of the pairs
    // cannot be seen.
    for (const TMarkerPair& pair : MarkerPairs) {
        if (window.IsChecked(pair.checkBox)) {
            window.SetEditText(pair.edit, "0");
        }
    }
}
