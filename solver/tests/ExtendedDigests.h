// The x87 unit's answers carried to every processor: a seeded run of each
// operation through TExtended, folded into one digest per chunk of
// operations. write_extended_digests records the digests of a build whose
// TExtended is the x87 type (ExtendedDigests.inc); every other build must
// reproduce them.
#pragma once

#include "Arithmetic.h"
#include "ExtendedOperands.h"

#include <array>
#include <cstdint>
#include <tuple>

inline constexpr int DigestChunks = 16;
inline constexpr int DigestChunkSize = 1 << 14;
inline constexpr std::uint64_t DigestSeed = 1;

using TExtendedDigests = std::array<std::array<std::uint64_t, DigestChunks>, OperationCount>;

inline void AddOutcome(TDigest& digest, TOperation operation, const TEncoding& a, const TEncoding& b)
{
    const auto x = [](const TEncoding& e) { return TExtended::FromBits(e.negative, e.exponent, e.significand); };
    const auto add = [&](TExtended r) {
        digest.Add((r.Negative() ? 0x8000u : 0u) | r.BiasedExponent());
        digest.Add(r.Significand());
    };
    try {
        switch (operation) {
        case TOperation::Add:
            add(x(a) + x(b));
            break;
        case TOperation::Subtract:
            add(x(a) - x(b));
            break;
        case TOperation::Multiply:
            add(x(a) * x(b));
            break;
        case TOperation::Divide:
            add(x(a) / x(b));
            break;
        case TOperation::RoundToDouble:
            digest.Add(Bits::BitCast<std::uint64_t>(RoundToDouble(x(a))));
            break;
        case TOperation::LoadDouble:
            add(TExtended(Bits::BitCast<double>(a.significand)));
            break;
        }
    } catch (const ArithmeticFault& fault) {
        digest.Add(0xFA0171000 + static_cast<std::uint64_t>(fault.Kind()));
    }
}

inline TExtendedDigests ComputeExtendedDigests()
{
    TExtendedDigests digests{};
    for (int kind = 0; kind < OperationCount; ++kind) {
        const auto operation = static_cast<TOperation>(kind);
        TOperands operands(DigestSeed + static_cast<std::uint64_t>(kind));
        for (auto& chunk : digests[static_cast<std::size_t>(kind)]) {
            TDigest digest;
            for (int i = 0; i < DigestChunkSize; ++i) {
                const auto [a, b] = operands.For(operation);
                AddOutcome(digest, operation, a, b);
            }
            chunk = digest.Value();
        }
    }
    return digests;
}
