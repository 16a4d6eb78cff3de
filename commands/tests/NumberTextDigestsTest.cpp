// Every build against the digests of ParseNumber and FormatNumber recorded
// with the x87 unit.
#include "NumberTextDigests.h"

#include <gtest/gtest.h>

namespace {

const TNumberTextDigests Recorded = {{
#include "NumberTextDigests.inc"
}};

const char* const KindNames[] = {"ParseNumber with the comma", "ParseNumber with the full stop", "FormatNumber"};

TEST(NumberTextDigests, EveryChunkGivesTheX87Answers)
{
    const TNumberTextDigests computed = ComputeNumberTextDigests();
    for (std::size_t kind = 0; kind < computed.size(); ++kind) {
        for (std::size_t chunk = 0; chunk < computed[kind].size(); ++chunk) {
            EXPECT_EQ(computed[kind][chunk], Recorded[kind][chunk])
                << KindNames[kind] << ", chunk " << chunk << " of " << TextDigestChunkSize;
        }
    }
}

}  // namespace
