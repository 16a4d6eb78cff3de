// Seeded operands for checking an extended type against the x87 unit: the
// same sequence on every processor (splitmix64, no standard distributions),
// weighted towards the places where rounding goes wrong: alignment past 64
// bits, cancellation, exact ties, the format's subnormals, the overflow edge,
// and for RoundToDouble the edges of the double range. Each random draw is a
// statement of its own: the order in which a compiler evaluates the operands
// of | or of a call is its own choice.
#pragma once

#include <cstdint>
#include <utility>

class TSplitMix64 {
public:
    explicit TSplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform enough in [0, n) for n far below 2^64.
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1))); }

private:
    std::uint64_t state_;
};

// Folds 64-bit words into a digest.
class TDigest {
public:
    void Add(std::uint64_t word)
    {
        std::uint64_t z = (value_ ^ word) + 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        value_ = z ^ (z >> 31);
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0;
};

// An x87 encoding of a finite value.
struct TEncoding {
    bool negative;
    unsigned exponent;  // biased; 0 for zeros and subnormals
    std::uint64_t significand;
};

enum class TOperation { Add, Subtract, Multiply, Divide, RoundToDouble, LoadDouble };
inline constexpr int OperationCount = 6;

class TOperands {
public:
    explicit TOperands(std::uint64_t seed) : random_(seed) {}

    // Two operands for an arithmetic operation.
    std::pair<TEncoding, TEncoding> Pair(TOperation operation)
    {
        TEncoding a = Any();
        TEncoding b = Any();
        switch (random_.Below(8)) {
        case 0:
        case 1:
            break;  // independent
        case 2:
        case 3:
            // Close exponents: every alignment up to past both words.
            b.exponent = ClampExponent(static_cast<int>(a.exponent) + random_.Between(-140, 140));
            b.significand = Significand();
            break;
        case 4: {
            // Cancellation: b is a with its low bits changed.
            b = a;
            const std::uint64_t change = random_.Next();
            b.significand ^= change >> random_.Between(1, 63);
            b.significand |= a.exponent != 0 ? TopBit : 0;
            b.significand &= a.exponent != 0 ? ~std::uint64_t{0} : ~TopBit;
            if (random_.Below(2) == 0 && a.exponent > 1) {
                b.exponent = a.exponent - 1;
            }
            b.negative = (operation == TOperation::Add) != a.negative;
            break;
        }
        case 5: {
            // A result near the bottom or the top of the range.
            const int target =
                random_.Below(2) == 0 ? random_.Between(-70, 70) : random_.Between(0x7FFE - 70, 0x7FFF + 2);
            const int ea = static_cast<int>(a.exponent == 0 ? 1 : a.exponent);
            const int eb = operation == TOperation::Divide ? ea - target + 16383 : target - ea + 16383;
            b.exponent = ClampExponent(eb);
            b.significand = Significand();
            break;
        }
        case 6:
            // Few significant bits: exact results and exact ties.
            a.significand = Sparse();
            b.significand = Sparse();
            a.exponent = a.exponent == 0 ? 1 : a.exponent;
            b.exponent = ClampExponent(static_cast<int>(a.exponent) + random_.Between(-70, 70));
            break;
        default:
            b = Special();
            break;
        }
        if (random_.Below(4) == 0) {
            std::swap(a, b);
        }
        return {a, b};
    }

    // The operands of one operation of that kind; the second is zero where
    // the operation takes one.
    std::pair<TEncoding, TEncoding> For(TOperation operation)
    {
        if (operation == TOperation::RoundToDouble) {
            return {ForDouble(), {}};
        }
        if (operation == TOperation::LoadDouble) {
            TEncoding bits{};
            bits.significand = DoubleBits();
            return {bits, {}};
        }
        return Pair(operation);
    }

    // A value for RoundToDouble: the double range and its edges.
    TEncoding ForDouble()
    {
        TEncoding x{random_.Below(2) == 0, 0, Significand()};
        const int choice = static_cast<int>(random_.Below(8));
        int e = 0;  // the unbiased exponent of the leading bit
        if (choice == 0) {
            // At the overflow bound 2^1024 - 2^970 and around it.
            e = 1023 + static_cast<int>(random_.Below(2));
            x.significand = std::uint64_t{0xFFFFFFFFFFFFFC00} + static_cast<std::uint64_t>(random_.Between(-3, 3));
            if (e == 1024) {
                x.significand = TopBit | random_.Below(4);
            }
        } else if (choice <= 2) {
            e = random_.Between(-1140, -1000);  // subnormal doubles and the smallest normal ones
        } else if (choice == 3) {
            e = random_.Between(1000, 1025);
        } else {
            e = random_.Between(-1030, 1030);
        }
        x.exponent = static_cast<unsigned>(e + 16383);
        if (choice != 0 && random_.Below(2) == 0) {
            // A tie or a near tie at the position where the double rounds.
            const int drop = e >= -1022 ? 11 : -1011 - e;
            if (drop >= 1 && drop <= 63) {
                const std::uint64_t half = std::uint64_t{1} << (drop - 1);
                x.significand = ((x.significand >> drop) << drop) | half | TopBit;
                x.significand += static_cast<std::uint64_t>(random_.Between(-1, 1));
                x.significand |= TopBit;
            }
        }
        return x;
    }

    // Any double, subnormals and zeros included (no infinities or NaNs).
    std::uint64_t DoubleBits()
    {
        std::uint64_t bits = random_.Next();
        switch (random_.Below(4)) {
        case 0:
            bits &= 0x800FFFFFFFFFFFFFULL;  // subnormal or zero
            if (random_.Below(4) == 0) {
                const std::uint64_t fraction = random_.Next();
                bits &= 0x8000000000000000ULL | (fraction >> random_.Between(12, 63));
            }
            break;
        default:
            if (((bits >> 52) & 0x7FF) == 0x7FF) {
                bits ^= std::uint64_t{1} << 52;
            }
            break;
        }
        return bits;
    }

private:
    static constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;

    static unsigned ClampExponent(int e) { return e < 1 ? 1u : (e > 0x7FFE ? 0x7FFEu : static_cast<unsigned>(e)); }

    std::uint64_t Significand()
    {
        switch (random_.Below(6)) {
        case 0:
            return Sparse();
        case 1:
            return ~std::uint64_t{0} << random_.Below(64);  // a run of ones
        case 2: {
            // Around the double's rounding position.
            const std::uint64_t high = (random_.Next() | TopBit) & ~std::uint64_t{0x7FF};
            return high | (0x3FF + random_.Below(3));
        }
        default:
            return random_.Next() | TopBit;
        }
    }

    std::uint64_t Sparse()
    {
        std::uint64_t s = TopBit;
        for (std::uint64_t k = random_.Below(4); k > 0; --k) {
            s |= std::uint64_t{1} << random_.Below(64);
        }
        return s;
    }

    TEncoding Any()
    {
        TEncoding x{random_.Below(2) == 0, 0, Significand()};
        switch (random_.Below(8)) {
        case 0:
            x.exponent = static_cast<unsigned>(random_.Between(1, 0x7FFE));
            break;
        case 1:
            // Subnormal, or just above the subnormals.
            x.exponent = static_cast<unsigned>(random_.Between(0, 3));
            if (x.exponent == 0) {
                x.significand >>= random_.Between(1, 63);
            }
            break;
        case 2:
            x.exponent = static_cast<unsigned>(random_.Between(0x7FFE - 3, 0x7FFE));
            break;
        default:
            x.exponent = static_cast<unsigned>(16383 + random_.Between(-1100, 1100));
            break;
        }
        return x;
    }

    TEncoding Special()
    {
        switch (random_.Below(5)) {
        case 0:
            return {random_.Below(2) == 0, 0, 0};  // a zero
        case 1:
            return {random_.Below(2) == 0, 0x7FFE, ~std::uint64_t{0}};  // the largest
        case 2:
            return {random_.Below(2) == 0, 1, TopBit};  // the smallest normal
        case 3:
            return {random_.Below(2) == 0, 0, 1 + random_.Below(3)};  // the smallest subnormals
        default:
            return {random_.Below(2) == 0, 16383, TopBit};  // one
        }
    }

    TSplitMix64 random_;
};
