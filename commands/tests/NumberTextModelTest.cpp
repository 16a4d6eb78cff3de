// Randomised comparison of ParseNumber and FormatNumber with an independent
// model: MPFR at 64 bits with the extended exponent range (subnormals
// included) for reading, exact GMP decimals for printing.
//
// The seed is fixed and printed; NUMBER_TEXT_SEED overrides it to reproduce
// or widen a run.
#include "NumberText.h"

#include "Arithmetic.h"
#include "Bits.h"

#include <gmp.h>
#include <mpfr.h>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Bits::u64;

// MPFR exponents: a value is 0.1b...b * 2^e.
constexpr mpfr_exp_t ExtendedEmin = -16444;  // smallest subnormal 2^-16445
constexpr mpfr_exp_t ExtendedEmax = 16384;
constexpr mpfr_exp_t DoubleEmin = -1073;  // smallest subnormal 2^-1074
constexpr mpfr_exp_t DoubleEmax = 1024;

u64 SeedFromEnvironment()
{
    const char* s = std::getenv("NUMBER_TEXT_SEED");
    return s != nullptr ? std::strtoull(s, nullptr, 10) : 20240613ULL;
}

const u64 Seed = SeedFromEnvironment();

std::string Describe(double d)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g (0x%016llx)", d,
                  static_cast<unsigned long long>(std::bit_cast<u64>(d)));
    return buffer;
}

// ---------------------------------------------------------------------------
// Model of ParseNumber.

enum class TKind { Value, NotANumber, Overflow };

struct TResult {
    TKind kind = TKind::NotANumber;
    double value = 0.0;

    bool operator==(const TResult& o) const
    {
        return kind == o.kind && (kind != TKind::Value || std::bit_cast<u64>(value) == std::bit_cast<u64>(o.value));
    }
};

std::string Describe(const TResult& r)
{
    switch (r.kind) {
    case TKind::Value:
        return Describe(r.value);
    case TKind::NotANumber:
        return "ConversionError";
    case TKind::Overflow:
        return "overflow";
    }
    return "?";
}

class TMpfr {
public:
    explicit TMpfr(mpfr_prec_t precision) { mpfr_init2(v_, precision); }
    ~TMpfr() { mpfr_clear(v_); }
    TMpfr(const TMpfr&) = delete;
    TMpfr& operator=(const TMpfr&) = delete;
    mpfr_ptr get() { return v_; }

private:
    mpfr_t v_;
};

void UseExtendedRange()
{
    mpfr_set_emin(ExtendedEmin);
    mpfr_set_emax(ExtendedEmax);
}

// Rounds the result of an operation whose ternary value is t as the 80-bit
// format would, subnormals included.
void Settle(mpfr_ptr x, int t) { mpfr_subnormalize(x, t, MPFR_RNDN); }

// 10^k rounded once to 64 bits.
void ExtendedPowerOfTen(mpfr_ptr out, unsigned long k)
{
    UseExtendedRange();
    Settle(out, mpfr_ui_pow_ui(out, 10, k, MPFR_RNDN));
}

TResult ModelParse(const std::string& text, const std::string& mark)
{
    // Syntax, by splitting the text into its parts.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t j = std::min(text.find_first_not_of("0123456789", i), text.size());
    const std::string integerDigits = text.substr(i, j - i);
    std::string fractionDigits;
    bool hasMark = false;
    if (text.compare(j, mark.size(), mark) == 0) {
        hasMark = true;
        const std::size_t k = j + mark.size();
        j = std::min(text.find_first_not_of("0123456789", k), text.size());
        fractionDigits = text.substr(k, j - k);
    }
    if (integerDigits.empty() && !hasMark) {
        return {};
    }
    long exponent = 0;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        ++j;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        const std::size_t k = std::min(text.find_first_not_of("0123456789", j), text.size());
        const std::string digits = text.substr(j, k - j);
        j = k;
        // Reading stops at the first digit that makes the number 500 or more,
        // so every digit but the last must leave it below 500.
        long beforeLast = 0;
        for (std::size_t n = 0; n + 1 < digits.size(); ++n) {
            beforeLast = std::min(beforeLast * 10 + (digits[n] - '0'), 100000L);
        }
        if (beforeLast >= 500) {
            return {};
        }
        exponent = beforeLast * 10 + (digits.empty() ? 0 : digits.back() - '0');
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    while (j < text.size() && text[j] == ' ') {
        ++j;
    }
    if (j != text.size()) {
        return {};
    }

    // Value, step by step at 64 bits.
    UseExtendedRange();
    TMpfr v(64);
    mpfr_set_zero(v.get(), 1);
    for (const char c : integerDigits + fractionDigits) {
        Settle(v.get(), mpfr_mul_ui(v.get(), v.get(), 10, MPFR_RNDN));
        Settle(v.get(), mpfr_add_ui(v.get(), v.get(), static_cast<unsigned long>(c - '0'), MPFR_RNDN));
        if (mpfr_inf_p(v.get())) {
            return {};
        }
    }
    const long n = exponent - static_cast<long>(fractionDigits.size());
    if (n <= -5120) {
        mpfr_set_zero(v.get(), 1);
    } else if (n != 0) {
        const auto a = static_cast<unsigned long>(std::labs(n));
        TMpfr power(64);
        for (const unsigned long k : {a % 32, 32 * ((a / 32) % 16), 512 * (a / 512)}) {
            if (k == 0) {
                continue;
            }
            ExtendedPowerOfTen(power.get(), k);
            const int t = n > 0 ? mpfr_mul(v.get(), v.get(), power.get(), MPFR_RNDN)
                                : mpfr_div(v.get(), v.get(), power.get(), MPFR_RNDN);
            Settle(v.get(), t);
        }
    }
    if (mpfr_inf_p(v.get())) {
        return {};
    }
    if (negative) {
        mpfr_neg(v.get(), v.get(), MPFR_RNDN);
    }

    // To double: round to 53 bits, then into the double exponent range.
    TMpfr d(53);
    int t = mpfr_set(d.get(), v.get(), MPFR_RNDN);
    mpfr_set_emin(DoubleEmin);
    mpfr_set_emax(DoubleEmax);
    t = mpfr_check_range(d.get(), t, MPFR_RNDN);
    mpfr_subnormalize(d.get(), t, MPFR_RNDN);
    const bool overflow = mpfr_inf_p(d.get()) != 0;
    const double value = mpfr_get_d(d.get(), MPFR_RNDN);
    UseExtendedRange();
    if (overflow) {
        return {TKind::Overflow, 0.0};
    }
    return {TKind::Value, value};
}

TResult Actual(const std::string& text, char32_t mark)
{
    try {
        return {TKind::Value, ParseNumber(text, mark)};
    } catch (const ConversionError&) {
        return {TKind::NotANumber, 0.0};
    } catch (const ArithmeticFault& e) {
        return {e.Kind() == TArithmeticFaultKind::Overflow ? TKind::Overflow : TKind::NotANumber, -1.0};
    }
}

struct TMark {
    char32_t code;
    std::string utf8;
};

const TMark Marks[] = {{U',', ","}, {U'.', "."}, {U'\u066B', "\xD9\xAB"}};

// ---------------------------------------------------------------------------
// Text generators.

class TTexts {
public:
    explicit TTexts(u64 seed) : random_(seed) {}

    u64 Below(u64 n) { return std::uniform_int_distribution<u64>(0, n - 1)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    std::mt19937_64& Engine() { return random_; }

    std::string Digits(std::size_t count, bool leadingNonZero = false)
    {
        std::string s;
        for (std::size_t k = 0; k < count; ++k) {
            s += static_cast<char>('0' + Below(10));
        }
        if (leadingNonZero && !s.empty()) {
            s[0] = static_cast<char>('1' + Below(9));
        }
        return s;
    }

    std::string ExponentPart(long value)
    {
        std::string s = Chance(0.5) ? "E" : "e";
        if (value < 0) {
            s += '-';
        } else if (Chance(0.3)) {
            s += '+';
        }
        s += std::string(Chance(0.2) ? Below(4) : 0, '0');
        if (value != 0 || Chance(0.7)) {
            s += std::to_string(std::labs(value));
        }
        return s;
    }

    // Digits with the mark somewhere among them (or not at all).
    std::string Mantissa(const std::string& digits, const std::string& mark, std::size_t* fraction)
    {
        if (Chance(0.4)) {
            *fraction = 0;
            return digits;
        }
        const auto cut = static_cast<std::size_t>(Below(digits.size() + 1));
        *fraction = digits.size() - cut;
        return digits.substr(0, cut) + mark + digits.substr(cut);
    }

    std::string Decorate(const std::string& core)
    {
        std::string s(Chance(0.1) ? Below(3) : 0, ' ');
        const u64 sign = Below(4);
        s += sign == 0 ? "-" : (sign == 1 ? "+" : "");
        s += core;
        s += std::string(Chance(0.1) ? Below(3) : 0, ' ');
        return s;
    }

    // A valid-looking number with a value near 10^decimalExponent.
    std::string Near(long decimalExponent, std::size_t digitCount, const std::string& mark)
    {
        std::size_t fraction = 0;
        const std::string mantissa = Mantissa(Digits(digitCount, true), mark, &fraction);
        const long shown = decimalExponent - static_cast<long>(digitCount) + 1 + static_cast<long>(fraction);
        return Decorate(mantissa + ExponentPart(shown));
    }

    std::string Any(const std::string& mark)
    {
        const std::string digits = std::string(Chance(0.2) ? Below(5) : 0, '0') + Digits(Below(26));
        std::size_t fraction = 0;
        std::string core = Mantissa(digits, mark, &fraction);
        if (Chance(0.6)) {
            const u64 range = Below(4);
            const long limit = range == 0 ? 30 : (range == 1 ? 400 : (range == 2 ? 5000 : 600));
            core += ExponentPart(static_cast<long>(Below(static_cast<u64>(2 * limit))) - limit);
        }
        return Decorate(core);
    }

    // Short strings over the characters the syntax names, and a few it does not.
    std::string Scrambled(const std::string& mark)
    {
        static const std::vector<std::string> pieces = {" ", "+", "-", "0", "1", "9", "5",
                                                        "4", "e", "E", ".", ",", "x", "\t"};
        std::string s;
        for (u64 k = Below(9); k > 0; --k) {
            s += Below(8) == 0 ? mark : pieces[Below(pieces.size())];
        }
        return s;
    }

private:
    std::mt19937_64 random_;
};

// The exact decimal value of m * 2^e as digits and a power of ten.
std::string ExactText(const mpz_t m, long e)
{
    mpz_t n;
    mpz_init(n);
    long tenExponent = 0;
    if (e >= 0) {
        mpz_mul_2exp(n, m, static_cast<mp_bitcnt_t>(e));
    } else {
        mpz_ui_pow_ui(n, 5, static_cast<unsigned long>(-e));
        mpz_mul(n, n, m);
        tenExponent = e;
    }
    std::vector<char> buffer(mpz_sizeinbase(n, 10) + 2);
    mpz_get_str(buffer.data(), 10, n);
    mpz_clear(n);
    return std::string(buffer.data()) + "E" + std::to_string(tenExponent);
}

// The exact midpoint between a binary value with `bits` significant bits and
// its upper neighbour: the texts on which a second rounding can go wrong.
std::string Midpoint(TTexts& g, int bits, long minExponent, long maxExponent)
{
    mpz_t m;
    mpz_init(m);
    mpz_set_ui(m, 1);
    for (int k = 1; k < bits; ++k) {
        mpz_mul_2exp(m, m, 1);
        mpz_add_ui(m, m, g.Below(2));
    }
    mpz_mul_2exp(m, m, 1);
    mpz_add_ui(m, m, 1);  // the half
    const long e = minExponent + static_cast<long>(g.Below(static_cast<u64>(maxExponent - minExponent + 1)));
    std::string text = ExactText(m, e);
    mpz_clear(m);
    return text;
}

void CheckParse(const std::string& text, const TMark& mark, int& failures)
{
    const TResult expected = ModelParse(text, mark.utf8);
    const TResult actual = Actual(text, mark.code);
    if (!(expected == actual) && ++failures <= 20) {
        ADD_FAILURE() << "text '" << (text.size() > 200 ? text.substr(0, 200) + "..." : text) << "' (length "
                      << text.size() << ", mark U+" << std::hex << static_cast<unsigned>(mark.code) << std::dec
                      << "): model " << Describe(expected) << ", ParseNumber " << Describe(actual);
    }
}

TEST(NumberTextModel, PowersOfTenAreTheNearestExtendedValues)
{
    TMpfr exact(64);
    TMpfr literal(64);
    static_assert(sizeof(unsigned long) == 8, "a significand is set as one unsigned long");
    const auto check = [&](TExtended value, unsigned long k) {
        ExtendedPowerOfTen(exact.get(), k);
        ASSERT_FALSE(value.Negative());
        const auto exponent = static_cast<long>(value.BiasedExponent()) - 16446;
        mpfr_set_ui_2exp(literal.get(), value.Significand(), exponent, MPFR_RNDN);
        EXPECT_TRUE(mpfr_equal_p(exact.get(), literal.get())) << "10^" << k;
    };
    for (unsigned long k = 0; k < 32; ++k) {
        check(DecimalScale::Units[k], k);
    }
    for (unsigned long k = 0; k < 16; ++k) {
        check(DecimalScale::ThirtyTwos[k], 32 * k);
    }
    for (unsigned long k = 0; k < 10; ++k) {
        check(DecimalScale::FiveTwelves[k], 512 * k);
    }
}

TEST(NumberTextModel, ParseNumberAgreesWithTheModel)
{
    std::printf("NumberTextModel seed: %llu\n", static_cast<unsigned long long>(Seed));
    RecordProperty("seed", std::to_string(Seed));
    TTexts g(Seed);
    int failures = 0;
    int count = 0;
    const auto check = [&](const std::string& text, const TMark& mark) {
        CheckParse(text, mark, failures);
        ++count;
    };

    for (const TMark& mark : Marks) {
        for (int k = 0; k < 8000; ++k) {
            check(g.Any(mark.utf8), mark);
        }
        for (int k = 0; k < 3000; ++k) {
            check(g.Scrambled(mark.utf8), mark);
        }
        // Around the double range's ends, and the extended range's.
        for (const long e : {308L, 307L, -308L, -310L, -320L, -323L, -324L, -325L, 4931L, 4932L, -4950L, -4951L}) {
            for (int k = 0; k < 150; ++k) {
                check(g.Near(e, 1 + static_cast<std::size_t>(g.Below(25)), mark.utf8), mark);
            }
        }
        // Digits that leave the extended range, or nearly, while being gathered.
        for (int k = 0; k < 6; ++k) {
            check(g.Near(4932, 4930 + static_cast<std::size_t>(g.Below(6)), mark.utf8), mark);
        }
        // Long digit strings, where each gathering step rounds.
        for (int k = 0; k < 400; ++k) {
            check(g.Near(static_cast<long>(g.Below(700)) - 350, 20 + static_cast<std::size_t>(g.Below(120)), mark.utf8),
                  mark);
        }
    }
    // Long digit strings with n next to the -5120 cut-off.
    for (long n = -5125; n <= -5114; ++n) {
        const std::string digits = "1" + g.Digits(4899);
        const auto fraction = static_cast<std::size_t>(-n);
        check("0," + std::string(fraction - digits.size(), '0') + digits, Marks[0]);
    }
    // Halfway between neighbouring doubles and between neighbouring extended
    // values, normal and subnormal, including those just past the double range.
    const TMark& comma = Marks[0];
    for (int k = 0; k < 2000; ++k) {
        check(Midpoint(g, 53, -1100, 971), comma);
        check(Midpoint(g, 64, -1200, 990), comma);
        check(Midpoint(g, 40, -1100, -1040), comma);  // subnormal doubles
    }
    EXPECT_EQ(0, failures) << "out of " << count << " texts, seed " << Seed;
}

// ---------------------------------------------------------------------------
// Model of FormatNumber: exact decimal digits, rounded as text.

// Adds one to the last digit of a digit string; true when it carried out.
bool Increment(std::string& digits)
{
    for (auto k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    return true;
}

std::string ModelFormat(double value, const std::string& mark)
{
    if (value == 0.0) {
        return "0";
    }
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    mpz_t m;
    mpz_init(m);
    mpz_set_d(m, std::ldexp(fraction, 53));
    const std::string exact = ExactText(m, binaryExponent - 53);
    mpz_clear(m);

    const std::size_t ePos = exact.find('E');
    std::string digits = exact.substr(0, ePos);
    long exponent = std::stol(exact.substr(ePos + 1)) + static_cast<long>(digits.size());  // 0.digits * 10^exponent

    // 18 digits, to nearest, ties to even.
    if (digits.size() > 18) {
        const std::string rest = digits.substr(18);
        digits.resize(18);
        const bool above = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool tie = rest[0] == '5' && !above;
        if (above || (tie && (digits[17] - '0') % 2 == 1)) {
            exponent += Increment(digits) ? 1 : 0;
        }
    }
    digits.resize(18, '0');
    // 15 digits, half up.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        exponent += Increment(digits) ? 1 : 0;
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = value < 0 ? "-" : "";
    const auto count = static_cast<long>(digits.size());
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            std::string whole = digits.substr(0, static_cast<std::size_t>(std::min(exponent, count)));
            whole.resize(static_cast<std::size_t>(exponent), '0');
            out += whole;
            if (count > exponent) {
                out += mark + digits.substr(static_cast<std::size_t>(exponent));
            }
        } else {
            out += "0" + mark + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (count > 1) {
            out += mark + digits.substr(1);
        }
        out += "E" + std::to_string(exponent - 1);
    }
    return out;
}

double FromBits(u64 bits) { return std::bit_cast<double>(bits); }

TEST(NumberTextModel, FormatNumberAgreesWithTheModel)
{
    std::printf("NumberTextModel seed: %llu\n", static_cast<unsigned long long>(Seed));
    TTexts g(Seed + 1);
    std::vector<double> values;
    const auto addWithNeighbours = [&](double d, int around) {
        for (int k = 0; k < around; ++k) {
            d = std::nextafter(d, 0.0);
        }
        for (int k = 0; k <= 2 * around; ++k) {
            if (std::isfinite(d)) {
                values.push_back(d);
            }
            d = std::nextafter(d, HUGE_VAL);
        }
    };
    // Every exponent, subnormals included.
    for (int k = 0; k < 15000; ++k) {
        const double d = FromBits(g.Engine()());
        if (std::isfinite(d)) {
            values.push_back(d);
        }
    }
    for (int k = 0; k < 3000; ++k) {
        values.push_back(FromBits(g.Below(u64{1} << 52)));
    }
    // Short decimals such as a user types, read by the C library's nearest rounding.
    for (int k = 0; k < 8000; ++k) {
        const std::string text =
            g.Digits(1 + g.Below(17), true) + "e" + std::to_string(static_cast<long>(g.Below(80)) - 40);
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    // Close to the point where the 16th digit is 5: the two-step rounding differs from a direct one.
    for (int k = 0; k < 3000; ++k) {
        const std::string text = g.Digits(15, true) + "5e" + std::to_string(static_cast<long>(g.Below(600)) - 330);
        addWithNeighbours(std::strtod(text.c_str(), nullptr), 2);
    }
    // Powers of ten and the switch between fixed and scientific notation.
    for (int e = -324; e <= 308; ++e) {
        addWithNeighbours(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr), 2);
    }
    for (const double d :
         {0.0001, 0.00009999999999999995, 999999999999999.5, 999999999999999.4, 1e15, DBL_MAX, DBL_MIN}) {
        addWithNeighbours(d, 3);
    }
    // Integers and dyadic fractions with exact short decimals.
    for (int k = 0; k < 3000; ++k) {
        values.push_back(std::ldexp(static_cast<double>(g.Below(u64{1} << 53)), -static_cast<int>(g.Below(60))));
    }

    int failures = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double d = (k % 3 == 0) ? -values[k] : values[k];
        const TMark& mark = Marks[k % std::size(Marks)];
        const std::string expected = ModelFormat(d, mark.utf8);
        const std::string actual = FormatNumber(d, mark.code);
        if (expected != actual && ++failures <= 20) {
            ADD_FAILURE() << Describe(d) << ": model '" << expected << "', FormatNumber '" << actual << "'";
        }
    }
    EXPECT_EQ(0, failures) << "out of " << values.size() << " values, seed " << Seed;
}

}  // namespace
