#include "FirstStep.h"

// In the order the window's markers are processed; each marker stands beside
// its field, which is why their numbers mostly differ.
// clang-format off
const std::array<TMarkerPair, QuantityCount> MarkerPairs{{
    {4, 7, qPressure},
    {1, 1, qMass},
    {2, 3, qRelativeMass},
    {3, 5, qVolume},
    {5, 9, qParticleMass},
    {6, 11, qDensity},
    {7, 13, qMeanSquareSpeed},
    {8, 2, qMolarMass},
    {9, 4, qAmount},
    {10, 6, qTemperature},
    {11, 8, qConcentration},
    {12, 10, qMoleculeCount},
    {13, 12, qMeanKineticEnergy},
    {14, 14, qEnergyTemperature},
    {15, 15, qGasWork},
    {16, 16, qInternalEnergy},
    {19, 18, qDeltaV},
    {20, 17, qDeltaT},
    {21, 19, qDeltaU},
    {22, 20, qHeat},
}};
// clang-format on

void RunFirstStep(TWindowPort& window) noexcept
{
    for (const TMarkerPair& pair : MarkerPairs) {
        if (window.IsChecked(pair.checkBox)) {
            window.SetEditText(pair.edit, "0");
        }
    }
}
