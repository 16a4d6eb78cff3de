// ParseNumber beside strtod and FormatNumber beside snprintf("%.15g"), each
// pair on the same inputs. The C library's results differ in some last digits;
// the pairs only compare cost.
#include "NumberText.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t InputCount = 1024;  // a power of two, cycled through

// Texts as a user types them: a few digits, sometimes an exponent.
std::vector<std::string> TypedTexts()
{
    std::mt19937_64 random(1);
    std::vector<std::string> texts;
    char buffer[64];
    for (std::size_t k = 0; k < InputCount; ++k) {
        const auto digits = static_cast<int>(random() % 5) + 1;
        const double value =
            static_cast<double>(random() % 1000000) * std::pow(10.0, static_cast<int>(random() % 9) - 6);
        if (random() % 4 == 0) {
            std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value * 1e-20);
        } else {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        }
        texts.emplace_back(buffer);
    }
    return texts;
}

// Values with full 17-digit texts over a wide range of magnitudes.
std::vector<double> WideValues()
{
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::vector<double> values;
    for (std::size_t k = 0; k < InputCount; ++k) {
        const double sign = random() % 2 == 0 ? 1.0 : -1.0;
        values.push_back(sign * mantissa(random) * std::pow(10.0, static_cast<int>(random() % 80) - 40));
    }
    return values;
}

std::vector<std::string> FullTexts()
{
    std::vector<std::string> texts;
    char buffer[64];
    for (const double v : WideValues()) {
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        texts.emplace_back(buffer);
    }
    return texts;
}

// Results as the solver shows them: products and quotients of typed values.
std::vector<double> ResultValues()
{
    std::mt19937_64 random(3);
    std::vector<double> values;
    for (std::size_t k = 0; k < InputCount; ++k) {
        const double a = static_cast<double>(random() % 100000 + 1) / 100.0;
        const double b = static_cast<double>(random() % 10000 + 1) / 1000.0;
        values.push_back(a * 8.31 / b * std::pow(10.0, static_cast<int>(random() % 30) - 15));
    }
    return values;
}

const std::vector<std::string> Typed = TypedTexts();
const std::vector<std::string> Full = FullTexts();
const std::vector<double> Results = ResultValues();
const std::vector<double> Wide = WideValues();

void ParseNumberOn(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseNumber(texts[k], U'.'));
        k = (k + 1) % InputCount;
    }
    state.SetItemsProcessed(state.iterations());
}

void StrtodOn(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(texts[k].c_str(), nullptr));
        k = (k + 1) % InputCount;
    }
    state.SetItemsProcessed(state.iterations());
}

void FormatNumberOn(benchmark::State& state, const std::vector<double>& values)
{
    std::size_t k = 0;
    for (auto _ : state) {
        std::string text = FormatNumber(values[k], U'.');
        benchmark::DoNotOptimize(text.data());
        k = (k + 1) % InputCount;
    }
    state.SetItemsProcessed(state.iterations());
}

void SnprintfOn(benchmark::State& state, const std::vector<double>& values)
{
    std::size_t k = 0;
    char buffer[32];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15g", values[k]));
        benchmark::DoNotOptimize(buffer);
        k = (k + 1) % InputCount;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(ParseNumberOn, typed, Typed);
BENCHMARK_CAPTURE(StrtodOn, typed, Typed);
BENCHMARK_CAPTURE(ParseNumberOn, full17, Full);
BENCHMARK_CAPTURE(StrtodOn, full17, Full);
BENCHMARK_CAPTURE(FormatNumberOn, results, Results);
BENCHMARK_CAPTURE(SnprintfOn, results, Results);
BENCHMARK_CAPTURE(FormatNumberOn, wide, Wide);
BENCHMARK_CAPTURE(SnprintfOn, wide, Wide);
