// Every build against the x87 unit's recorded answers.
#include "ExtendedDigests.h"

#include <gtest/gtest.h>

namespace {

const TExtendedDigests Recorded = {{
#include "ExtendedDigests.inc"
}};

const char* const KindNames[OperationCount] = {"+", "-", "*", "/", "RoundToDouble", "load"};

TEST(ExtendedDigests, EveryChunkGivesTheX87Answers)
{
    ResetArithmeticMode();
    const TExtendedDigests computed = ComputeExtendedDigests();
    for (std::size_t kind = 0; kind < computed.size(); ++kind) {
        for (std::size_t chunk = 0; chunk < computed[kind].size(); ++chunk) {
            EXPECT_EQ(computed[kind][chunk], Recorded[kind][chunk])
                << KindNames[kind] << ", chunk " << chunk << " of " << DigestChunkSize << " operations";
        }
    }
}

}  // namespace
