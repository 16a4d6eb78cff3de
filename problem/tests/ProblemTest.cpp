// Problems as students write them, read into SI values bit for bit; the
// errors and notes of the reader; a file split into problems.
#include "Problem.h"

#include "Bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TRead = std::variant<TProblem, std::vector<TProblemError>>;

std::string Describe(const std::vector<TProblemError>& errors)
{
    std::string text;
    for (const TProblemError& error : errors) {
        text += "\n  " + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message;
    }
    return text;
}

// The problem, or a failure that lists its errors.
TProblem Read(std::string_view text, int firstLine = 1)
{
    TRead read = ReadProblem(text, firstLine);
    if (const auto* errors = std::get_if<std::vector<TProblemError>>(&read)) {
        ADD_FAILURE() << "errors in «" << text << "»:" << Describe(*errors);
        return {};
    }
    return std::get<TProblem>(std::move(read));
}

std::vector<TProblemError> ErrorsOf(std::string_view text, int firstLine = 1)
{
    TRead read = ReadProblem(text, firstLine);
    if (std::holds_alternative<TProblem>(read)) {
        ADD_FAILURE() << "«" << text << "» read without errors";
        return {};
    }
    return std::get<std::vector<TProblemError>>(std::move(read));
}

::testing::AssertionResult SameDouble(double expected, double actual)
{
    if (Bits::BitCast<std::uint64_t>(expected) == Bits::BitCast<std::uint64_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << JsonNumber(expected) << ", got " << JsonNumber(actual);
}

// One value in a problem that asks for some other quantity.
std::string Asking(const std::string& part, TQuantity given)
{
    return part + "\nНайти: " + (given == qHeat ? "A" : "Q");
}

struct TSiCase {
    const char* part;
    TQuantity quantity;
    double si;  // the literal, which the compiler rounds correctly
};

void ExpectSi(const TSiCase& c)
{
    SCOPED_TRACE(c.part);
    const TProblem problem = Read(Asking(c.part, c.quantity));
    ASSERT_EQ(problem.given.size(), 1u);
    EXPECT_EQ(problem.given[0].quantity, c.quantity) << InfoOf(problem.given[0].quantity).symbol;
    EXPECT_TRUE(SameDouble(c.si, problem.given[0].value));
    EXPECT_TRUE(SameDouble(c.si, problem.given[0].si.ToDouble()));
}

}  // namespace

// Where a double product of the number and the factor would be one unit off
// in the last place, the comment says so: the decimal product is not.
TEST(ReadProblem, UnitsAndPrefixes)
{
    const TSiCase cases[] = {
        {"m = 16 г", qMass, 0.016},
        {"m = 4,1 г", qMass, 0.0041},  // 4.1 · 0.001 = 0.0040999999999999995
        {"m = 250 мг", qMass, 0.00025},
        {"m = 3 мкг", qMass, 3e-9},
        {"m = 2 т", qMass, 2000.0},
        {"m = 1,5 кг", qMass, 1.5},
        {"M = 32 г/моль", qMolarMass, 0.032},
        {"M = 0,029 кг/моль", qMolarMass, 0.029},
        {"ν = 2 кмоль", qAmount, 2000.0},
        {"ν = 5 ммоль", qAmount, 0.005},
        {"V = 40 л", qVolume, 0.04},
        {"V = 0,9 л", qVolume, 0.0009},  // 0.9 · 0.001 = 0.0009000000000000001
        {"V = 500 мл", qVolume, 0.0005},
        {"V = 2 дм³", qVolume, 0.002},
        {"V = 150 см³", qVolume, 0.00015},
        {"V = 2 м³", qVolume, 2.0},
        {"T = 300 К", qTemperature, 300.0},
        {"t = 27 °C", qTemperature, 300.0},
        {"t = -273 °C", qTemperature, 0.0},
        {"t = 36,6 °C", qTemperature, 309.6},
        {"T = 27 град", qTemperature, 300.0},
        {"T = 17 ℃", qTemperature, 290.0},
        {"p = 1 МПа", qPressure, 1e6},
        {"p = 200 кПа", qPressure, 2e5},
        {"p = 5 мПа", qPressure, 0.005},
        {"p = 1 атм", qPressure, 101325.0},
        {"p = 2,5 атм", qPressure, 253312.5},
        {"p = 760 мм рт. ст.", qPressure, 101308.0},  // 760 · 133.3 = 101308.00000000001
        {"p = 750 мм рт ст", qPressure, 99975.0},
        {"p = 1 бар", qPressure, 1e5},
        {"n = 2,5·10²⁵ м⁻³", qConcentration, 2.5e25},
        {"n = 3·10¹⁹ см⁻³", qConcentration, 3e25},
        {"n = 2 1/см³", qConcentration, 2e6},
        {"ρ = 1,29 кг/м³", qDensity, 1.29},
        {"ρ = 1 г/см³", qDensity, 1000.0},
        {"ρ = 1,43 г/л", qDensity, 1.43},
        {"E = 5,6·10⁻²¹ Дж", qMeanKineticEnergy, 5.6e-21},  // 5.599999999999999e-21
        {"E = 0,04 эВ", qMeanKineticEnergy, 6.4e-21},
        {"E = 1 кэВ", qMeanKineticEnergy, 1.6e-16},
        {"U = 3 кДж", qInternalEnergy, 3000.0},
        {"Q = 2 МДж", qHeat, 2e6},
        {"A = 150 Дж", qGasWork, 150.0},
        {"Θ = 4·10⁻²¹ Дж", qEnergyTemperature, 4e-21},
        {"m0 = 5,3·10⁻²⁶ кг", qParticleMass, 5.3e-26},
        {"Mr = 32", qRelativeMass, 32.0},
        {"N = 6,02·10²³", qMoleculeCount, 6.02e23},  // 6.019999999999999e+23
        {"v² = 2,5·10⁵ м²/с²", qMeanSquareSpeed, 250000.0},
        {"ΔV = 2 л", qDeltaV, 0.002},
        {"ΔU = -1,5 кДж", qDeltaU, -1500.0},
    };
    for (const TSiCase& c : cases) {
        ExpectSi(c);
    }
}

// A Celsius temperature adds 273; a change of temperature in °C does not.
// The speed v gives its square, squared exactly.
TEST(ReadProblem, TemperaturesChangesAndSpeeds)
{
    const TSiCase cases[] = {
        {"t = 27", qTemperature, 300.0},
        {"t = -20,5", qTemperature, 252.5},
        {"t = 300 К", qTemperature, 300.0},
        {"ΔT = 20 °C", qDeltaT, 20.0},
        {"Δt = 20", qDeltaT, 20.0},
        {"ΔT = -5 К", qDeltaT, -5.0},
        {"v = 500 м/с", qMeanSquareSpeed, 250000.0},
        {"v = 1,2 км/с", qMeanSquareSpeed, 1440000.0},
        {"v = 0,7 м/с", qMeanSquareSpeed, 0.49},  // 0.7 · 0.7 = 0.48999999999999994
        {"v = 1,1 км/с", qMeanSquareSpeed, 1210000.0},
    };
    for (const TSiCase& c : cases) {
        ExpectSi(c);
    }
}

TEST(ReadProblem, NumberForms)
{
    const TSiCase cases[] = {
        {"p = 3 000 000 Па", qPressure, 3e6},
        {"p = 3\u00A0000\u00A0000 Па", qPressure, 3e6},  // no-break spaces
        {"p = 3\u2009000\u202F000 Па", qPressure, 3e6},  // thin and narrow no-break
        {"p = 1 600,5 Па", qPressure, 1600.5},
        {"p = 1.5e5 Па", qPressure, 150000.0},
        {"p = 1,5E5 Па", qPressure, 150000.0},
        {"p = 1,5е5 Па", qPressure, 150000.0},  // Cyrillic е
        {"p = 1,5Е-3 Па", qPressure, 0.0015},   // Cyrillic Е
        {"p = 2·10^5 Па", qPressure, 2e5},
        {"p = 2 · 10^5 Па", qPressure, 2e5},
        {"p = 2*10^-3 Па", qPressure, 0.002},
        {"p = 2×10⁵ Па", qPressure, 2e5},
        {"p = 2x10^5 Па", qPressure, 2e5},
        {"p = 2 х 10^5 Па", qPressure, 2e5},  // Cyrillic х
        {"p = 2·10^(−3) Па", qPressure, 0.002},
        {"p = 2·10⁵Па", qPressure, 2e5},
        {"p = 10⁻³ Па", qPressure, 0.001},
        {"p = 10^5 Па", qPressure, 1e5},
        {"p = −2,5 Па", qPressure, -2.5},  // U+2212
        {"p = +7 Па", qPressure, 7.0},
        {"p = 0 Па", qPressure, 0.0},
        {"p = 100 000", qPressure, 1e5},
        {"p=5Па", qPressure, 5.0},
        {"p = 5 Па.", qPressure, 5.0},
    };
    for (const TSiCase& c : cases) {
        ExpectSi(c);
    }
}

// Every symbol and unit has a spelling a phone types; the look-alike Latin
// and Cyrillic letters are taken for each other.
TEST(ReadProblem, PhoneSpellings)
{
    const TSiCase cases[] = {
        {"ню = 2 моль", qAmount, 2.0},
        {"nu = 2 mol", qAmount, 2.0},
        {"ро = 1,29 кг/м3", qDensity, 1.29},
        {"rho = 1 g/cm3", qDensity, 1000.0},
        {"ρ = 2 g/l", qDensity, 2.0},
        {"m₀ = 1 кг", qParticleMass, 1.0},
        {"m_0 = 1 kg", qParticleMass, 1.0},
        {"тета = 1 J", qEnergyTemperature, 1.0},
        {"v2 = 4 m2/s2", qMeanSquareSpeed, 4.0},
        {"v^2 = 4 м^2/с^2", qMeanSquareSpeed, 4.0},
        {"dT = 20 K", qDeltaT, 20.0},
        {"дельта T = 20 град", qDeltaT, 20.0},
        {"∆U = 5 kJ", qDeltaU, 5000.0},      // U+2206
        {"р = 1 кПа", qPressure, 1000.0},    // Cyrillic р
        {"Т = 300 К", qTemperature, 300.0},  // Cyrillic Т
        {"м = 2 кг", qMass, 2.0},            // Cyrillic м
        {"p = 5 Pa", qPressure, 5.0},
        {"p = 1 kPa", qPressure, 1000.0},
        {"p = 1 кPa", qPressure, 1000.0},
        {"p = 2 MPa", qPressure, 2e6},
        {"p = 1 atm", qPressure, 101325.0},
        {"p = 760 mmHg", qPressure, 101308.0},
        {"V = 2 m3", qVolume, 2.0},
        {"V = 2 м3", qVolume, 2.0},
        {"V = 2 cm3", qVolume, 2e-6},
        {"V = 2 см^3", qVolume, 2e-6},
        {"V = 2 см3", qVolume, 2e-6},
        {"V = 3 l", qVolume, 0.003},
        {"V = 3 ml", qVolume, 3e-6},
        {"n = 1 m-3", qConcentration, 1.0},
        {"M = 4 g/mol", qMolarMass, 0.004},
        {"t = 27 C", qTemperature, 300.0},  // Latin C
        {"t = 27 С", qTemperature, 300.0},  // Cyrillic С
        {"T = 300 K", qTemperature, 300.0},
        {"v = 2 km/s", qMeanSquareSpeed, 4e6},
        {"E = 2 eV", qMeanKineticEnergy, 3.2e-19},
        {"m = 5 g", qMass, 0.005},
        {"m = 5 гр", qMass, 0.005},
        {"m = 5 mg", qMass, 5e-6},
    };
    for (const TSiCase& c : cases) {
        ExpectSi(c);
    }
}

// Enough to write «СИ: m = 16 г = 0,016 кг» later.
TEST(ReadProblem, KeepsHowEachValueWasConverted)
{
    const TProblem problem = Read("t = 27 °C\nv = 0,5 км/с; V = 40 л\nm = 16\nMr = 32\np = 2 кПа\nN - ?");
    ASSERT_EQ(problem.given.size(), 6u);
    const TGivenValue& t = problem.given[0];
    EXPECT_EQ(t.quantity, qTemperature);
    EXPECT_EQ(t.line, 1);
    EXPECT_EQ(t.text, "t = 27 °C");
    EXPECT_EQ(t.symbol, "t");
    EXPECT_EQ(t.number, TDecimal::FromText("27"));
    EXPECT_EQ(UnitText(t.unit), "°C");
    EXPECT_TRUE(t.unitWritten);
    EXPECT_EQ(t.measured, TDecimal::FromText("300"));
    EXPECT_EQ(t.si, TDecimal::FromText("300"));
    EXPECT_FALSE(t.squared);

    const TGivenValue& v = problem.given[1];
    EXPECT_EQ(v.quantity, qMeanSquareSpeed);
    EXPECT_EQ(v.line, 2);
    EXPECT_EQ(v.column, 1);
    EXPECT_EQ(v.text, "v = 0,5 км/с");
    EXPECT_EQ(UnitText(v.unit), "км/с");
    EXPECT_EQ(v.measured, TDecimal::FromText("500"));
    EXPECT_TRUE(v.squared);
    EXPECT_EQ(v.si, TDecimal::FromText("250000"));

    const TGivenValue& volume = problem.given[2];
    EXPECT_EQ(volume.column, 15);
    EXPECT_EQ(volume.text, "V = 40 л");
    EXPECT_EQ(volume.number, TDecimal::FromText("40"));
    EXPECT_EQ(volume.measured, TDecimal::FromText("0.04"));

    const TGivenValue& m = problem.given[3];
    EXPECT_FALSE(m.unitWritten);
    EXPECT_EQ(m.unit, (TUnitUse{&SiUnitOf("кг")}));
    EXPECT_EQ(m.measured, TDecimal::FromText("16"));

    EXPECT_EQ(problem.given[4].unit, TUnitUse{});
    EXPECT_EQ(UnitText(problem.given[5].unit), "кПа");
    EXPECT_EQ(problem.given[5].measured, TDecimal::FromText("2000"));
}

// Published problems, written as a student writes them down. The texts of
// the conditions are those of А. П. Рымкевич, «Физика. Задачник. 10–11 кл.»
// (Дрофа), chapter «Основы молекулярно-кинетической теории» and
// «Основы термодинамики», and of the open bank of ЕГЭ tasks (ФИПИ).
TEST(ReadProblem, PublishedProblems)
{
    struct TGiven {
        TQuantity quantity;
        double si;
    };
    const struct {
        const char* source;
        const char* text;
        std::vector<TGiven> given;
        TQuantity wanted;
        const char* gas;  // nullptr: none named
        std::optional<TGasKind> kind;
        std::vector<TQuantity> constants;
    } cases[] = {
        {// «Каково давление азота, если средняя квадратичная скорость его
         // молекул 500 м/с, а его плотность 1,35 кг/м³?»
         "Рымкевич, давление азота",
         "газ: азот\nv = 500 м/с\nρ = 1,35 кг/м³\np - ?",
         {{qMeanSquareSpeed, 250000.0}, {qDensity, 1.35}},
         qPressure,
         "азот",
         TGasKind::Diatomic,
         {}},
        {// «Определите температуру кислорода массой 64 г, находящегося в
         // сосуде объёмом 1 л при давлении 5·10⁶ Па.»
         "Рымкевич, температура кислорода",
         "Дано:\nгаз: кислород\nm = 64 г\nV = 1 л\np = 5·10⁶ Па\nНайти: T",
         {{qMass, 0.064}, {qVolume, 0.001}, {qPressure, 5e6}},
         qTemperature,
         "кислород",
         TGasKind::Diatomic,
         {}},
        {// «Какое количество вещества содержится в газе, если при давлении
         // 200 кПа и температуре 240 К его объём равен 40 л?»
         "Рымкевич, количество вещества",
         "p = 200 кПа; T = 240 К; V = 40 л; Найти: ν",
         {{qPressure, 2e5}, {qTemperature, 240.0}, {qVolume, 0.04}},
         qAmount,
         nullptr,
         std::nullopt,
         {}},
        {// «Какова плотность азота при температуре 27 °C и давлении 100 кПа?»
         "Рымкевич, плотность азота",
         "Газ: Азот\nt = 27 °С\np = 100 кПа\nρ — ?",
         {{qTemperature, 300.0}, {qPressure, 1e5}},
         qDensity,
         "азот",
         TGasKind::Diatomic,
         {}},
        {// «Найти концентрацию молекул кислорода, если давление его 0,2 МПа,
         // а средняя квадратичная скорость молекул 700 м/с.»
         "Рымкевич, концентрация кислорода",
         "газ: O2\np = 0,2 MPa\nv = 700 m/s\nn = ?",
         {{qPressure, 2e5}, {qMeanSquareSpeed, 490000.0}},
         qConcentration,
         "кислород",
         TGasKind::Diatomic,
         {}},
        {// «Какое давление на стенки сосуда производят молекулы газа, если
         // масса газа 3 г, объём 0,5 л, средняя квадратичная скорость молекул
         // 500 м/с?»
         "Рымкевич, давление на стенки",
         "m = 3 г\nV = 0,5 л\nv = 500 м/с\nНайти: p",
         {{qMass, 0.003}, {qVolume, 0.0005}, {qMeanSquareSpeed, 250000.0}},
         qPressure,
         nullptr,
         std::nullopt,
         {}},
        {// «Определить температуру газа, если средняя кинетическая энергия
         // хаотического движения его молекул 5,6·10⁻²¹ Дж.»
         "Рымкевич, температура по энергии молекулы",
         "E = 5,6·10⁻²¹ Дж\nT = ?",
         {{qMeanKineticEnergy, 5.6e-21}},
         qTemperature,
         nullptr,
         std::nullopt,
         {}},
        {// «Какова масса 500 моль углекислого газа?»
         "Рымкевич, масса углекислого газа",
         "газ: углекислый газ\nню = 500 моль\nm - ?",
         {{qAmount, 500.0}},
         qMass,
         "углекислый газ",
         TGasKind::Polyatomic,
         {}},
        {// «Какую работу совершил воздух массой 200 г при его изобарном
         // нагревании на 20 К?»
         "Рымкевич, работа воздуха",
         "газ: воздух\nm = 200 г\nΔT = 20 К\np = const\nНайти: A",
         {{qMass, 0.2}, {qDeltaT, 20.0}},
         qGasWork,
         "воздух",
         TGasKind::Diatomic,
         {qPressure}},
        {// «Одноатомный идеальный газ в количестве 4 моль поглощает
         // количество теплоты 2 кДж. При этом температура газа повышается на
         // 20 К. Какую работу совершает газ в этом процессе?»
         "ЕГЭ, открытый банк ФИПИ",
         "газ: одноатомный; ν = 4 моль; Q = 2 кДж; ΔT = 20 К; A = ?",
         {{qAmount, 4.0}, {qHeat, 2000.0}, {qDeltaT, 20.0}},
         qGasWork,
         nullptr,
         TGasKind::Monatomic,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const TProblem problem = Read(c.text);
        ASSERT_EQ(problem.given.size(), c.given.size());
        for (std::size_t i = 0; i < c.given.size(); ++i) {
            EXPECT_EQ(problem.given[i].quantity, c.given[i].quantity) << i;
            EXPECT_TRUE(SameDouble(c.given[i].si, problem.given[i].value)) << i;
        }
        EXPECT_EQ(problem.wanted.quantity, c.wanted);
        EXPECT_EQ(problem.gas == nullptr ? nullptr : problem.gas->name,
                  c.gas == nullptr ? nullptr : FindGas(c.gas)->name);
        EXPECT_EQ(problem.gasKind, c.kind);
        EXPECT_EQ(problem.constants, c.constants);
        EXPECT_TRUE(problem.notes.empty());
    }
}

// A value written as 0 is given; one not written is not.
TEST(ReadProblem, ZeroIsGivenAbsentIsNot)
{
    const TProblem problem = Read("m = 0 кг\np = const; m = const; p = const\nV = ?");
    ASSERT_NE(problem.Given(qMass), nullptr);
    EXPECT_TRUE(SameDouble(0.0, problem.Given(qMass)->value));
    EXPECT_EQ(problem.Given(qVolume), nullptr);
    EXPECT_EQ(problem.Given(qPressure), nullptr);
    EXPECT_EQ(problem.wanted.quantity, qVolume);
    EXPECT_EQ(problem.constants, (std::vector<TQuantity>{qPressure, qMass}));
    EXPECT_TRUE(problem.IsConstant(qMass));
    EXPECT_FALSE(problem.IsConstant(qVolume));
}

TEST(ReadProblem, WantedInEveryForm)
{
    for (const char* text : {"Найти: T", "найти:T", "НАЙТИ: T?", "Найти: T = ?", "T = ?", "T=?", "T - ?", "T — ?",
                             "T – ?", "T −?", "Дано: T = ?", "t = ?"}) {
        EXPECT_EQ(Read(text).wanted.quantity, qTemperature) << text;
    }
    const TProblem speed = Read("\n  Найти: v");
    EXPECT_EQ(speed.wanted.quantity, qMeanSquareSpeed);
    EXPECT_TRUE(speed.wanted.squared);
    EXPECT_EQ(speed.wanted.symbol, "v");
    EXPECT_EQ(speed.wanted.line, 2);
    EXPECT_EQ(speed.wanted.column, 10);
    EXPECT_FALSE(Read("v² = ?").wanted.squared);
}

TEST(ReadProblem, GasKindAlone)
{
    const TProblem problem = Read("газ: Многоатомный\nU = ?");
    EXPECT_EQ(problem.gas, nullptr);
    EXPECT_EQ(problem.gasKind, TGasKind::Polyatomic);
    EXPECT_EQ(Read("газ: кислород\nM = 32 г/моль\nMr = 32\nm = ?").given.size(), 2u);
}

// Of two states the first is p, V and T, written p1 or p₁ as well; the
// second p2, V2, T2, t2; their ratios and Δp as given values and as wanted.
TEST(ReadProblem, TwoStatesRatiosAndChanges)
{
    const TSiCase cases[] = {
        {"p1 = 150 кПа", qPressure, 150000.0},
        {"p₁ = 150 кПа", qPressure, 150000.0},
        {"V1 = 8 л", qVolume, 0.008},
        {"T1 = 280 К", qTemperature, 280.0},
        {"t1 = 27 °C", qTemperature, 300.0},
        {"t₁ = 27", qTemperature, 300.0},
        {"p2 = 1 атм", qPressure2, 101325.0},
        {"V₂ = 6 л", qVolume2, 0.006},
        {"T2 = 295 К", qTemperature2, 295.0},
        {"t2 = -73 °C", qTemperature2, 200.0},
        {"Δp = 4 кПа", qDeltaP, 4000.0},
        {"dp = -2 кПа", qDeltaP, -2000.0},
        {"p2/p1 = 1,004", qPressureRatio, 1.004},
        {"V1/V2 = 1,4", qInverseVolumeRatio, 1.4},
        {"T₂/T₁ = 2", qTemperatureRatio, 2.0},
        {"i = 5", qDegreesOfFreedom, 5.0},
    };
    for (const TSiCase& c : cases) {
        ExpectSi(c);
    }
    EXPECT_TRUE(Read("t1 = 27 °C\nНайти: Q").given[0].firstState);
    EXPECT_FALSE(Read("t = 27 °C\nНайти: Q").given[0].firstState);

    const struct {
        const char* text;
        TQuantity wanted;
        bool firstState;
    } wanted[] = {
        {"Найти: T2/T1", qTemperatureRatio, false},
        {"V1/V2 = ?", qInverseVolumeRatio, false},
        {"Найти: p1", qPressure, true},
        {"Найти: p", qPressure, false},
        {"t2 - ?", qTemperature2, false},
    };
    for (const auto& w : wanted) {
        SCOPED_TRACE(w.text);
        const TProblem problem = Read(w.text);
        EXPECT_EQ(problem.wanted.quantity, w.wanted);
        EXPECT_EQ(problem.wanted.firstState, w.firstState);
    }
}

// A process named, in any of its forms, or a quantity held constant: the
// condition once, the quantity it holds, the part as typed for «Дано».
TEST(ReadProblem, Processes)
{
    const struct {
        const char* text;
        std::vector<TCondition> conditions;
        std::vector<TQuantity> constants;
    } cases[] = {
        {"процесс: изотермический", {TCondition::ConstantTemperature}, {qTemperature}},
        {"Процесс: Изобарный", {TCondition::ConstantPressure}, {qPressure}},
        {"изохорный процесс", {TCondition::ConstantVolume}, {qVolume}},
        {"процесс адиабатный", {TCondition::Adiabatic}, {}},
        {"адиабатно", {TCondition::Adiabatic}, {}},
        {"процесс: изобарический", {TCondition::ConstantPressure}, {qPressure}},
        {"T = const", {TCondition::ConstantTemperature}, {qTemperature}},
        {"V = const; p = const", {TCondition::ConstantVolume, TCondition::ConstantPressure}, {qVolume, qPressure}},
        {"p = const\nпроцесс: изобарный", {TCondition::ConstantPressure}, {qPressure}},
        {"m = const", {}, {qMass}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TProblem problem = Read(std::string(c.text) + "\nНайти: A");
        EXPECT_EQ(problem.conditions, c.conditions);
        EXPECT_EQ(problem.constants, c.constants);
        EXPECT_TRUE(problem.given.empty());
    }
    EXPECT_EQ(Read("процесс: изохорный\nΔV = 0\nНайти: A").statements,
              (std::vector<std::string>{"процесс: изохорный", "ΔV = 0"}));
}

// Each error at its line and column, in characters; a message ending in "…"
// is checked up to there.
TEST(ReadProblem, Errors)
{
    const struct {
        const char* text;
        int line;
        int column;
        const char* message;
    } cases[] = {
        {"ρ = 3 кг/м\nНайти: p", 1, 7, "«кг/м» — не единица плотности; можно кг/м³, г/см³ или г/л"},
        {"p = 5 ПА\nНайти: T", 1, 7, "«ПА» — не единица давления; можно Па, атм, мм рт. ст. или бар"},
        {"V = 2 с\nНайти: T", 1, 7, "«с» — не единица объёма; можно м³, дм³, см³ или л"},
        {"m = 16 л\nНайти: T", 1, 8, "«л» — единица объёма, а не массы; можно кг, г или т"},
        {"v = 5 м²/с²\nНайти: T", 1, 7, "«м²/с²» — единица квадрата скорости, а не скорости; можно м/с или км/с"},
        {"Mr = 32 г/моль\nНайти: T", 1, 9, "«г/моль» — лишняя единица: Mr — число без единицы"},
        {"x = 5\nНайти: T", 1, 1, "«x» — неизвестная величина; можно m, M, Mr, ν, V, T, p, n, m0, N, ρ, E, v², …"},
        {"P = 5 Па\nНайти: T", 1, 1, "«P» — неизвестная величина; …"},
        {"процесс: изобаричный\nНайти: A", 1, 10,
         "«изобаричный» — неизвестный процесс; можно изобарный, изотермический, изохорный или адиабатный"},
        {"процесс:\nНайти: A", 1, 9, "после «процесс:» нужно его название; можно …"},
        {"процесс: изохорный\nΔV = 2 л\nНайти: A", 2, 1, "«ΔV = 2 л» — противоречит условию V = const"},
        {"адиабатный процесс\nQ = 5 Дж\nНайти: A", 2, 1, "«Q = 5 Дж» — противоречит условию Q = 0"},
        {"газ: азот\ni = 3\nНайти: U", 2, 1, "«i = 3» не совпадает с газом «азот»: у него i = 5"},
        {"газ: одноатомный\ni = 5\nНайти: U", 2, 1, "«i = 5» не совпадает с газом «одноатомный»: у него i = 3"},
        {"Найти: T\nm = 1,6,5 г", 2, 5, "«1,6,5» — не число"},
        {"Найти: T\nm = абв", 2, 5, "«абв» — не число"},
        // Thousands come in threes after one to three digits.
        {"Найти: T\np = 12 3456 Па", 2, 8, "«3456 Па» — не единица давления; …"},
        {"Найти: T\np = 1234 567 Па", 2, 10, "«567 Па» — не единица давления; …"},
        {"Найти: T\nm = 2·3 кг", 2, 5, "«2·3» — не число"},
        {"Найти: T\np = 10^ Па", 2, 5, "«10^» — не число"},
        {"Найти: T\np = 10^(5 Па", 2, 5, "«10^(5» — не число"},
        {"Найти: T\nm = 1e400 кг", 2, 5, "«1e400» — слишком большое или слишком маленькое число"},
        {"Найти: T\nm = 1e-9999 кг", 2, 5, "«1e-9999» — слишком большое или слишком маленькое число"},
        {"Найти: T\nm = 1e12345 кг", 2, 5, "«1e12345» — слишком большое или слишком маленькое число"},
        {"Найти: T\nm =", 2, 4, "после «=» нужно число, «?» или «const»"},
        {"Найти: T\n= 5 кг", 2, 1, "перед «=» нужна величина"},
        {"Найти: T\n16 г", 2, 1,
         "«16 г» — не понимаю: нужно «X = число единица», «X = ?», «Найти: X» или «газ: название»"},
        {"Найти:", 1, 7, "после «Найти:» нужна величина"},
        {"газ: ксенон\nНайти: T", 1, 6, "«ксенон» — неизвестный газ; можно гелий, неон, аргон, водород, …"},
        {"газ:\nНайти: T", 1, 5, "после «газ:» нужно название газа; можно гелий, …"},
        {"газ: азот\nгаз: азот\nНайти: T", 2, 6, "газ уже назван в строке 1"},
        {"газ: кислород\nM = 28 г/моль\nНайти: T", 2, 1,
         "«M = 28 г/моль» не совпадает с газом «кислород»: у него M = 0,032 кг/моль"},
        {"Mr = 28\nгаз: O₂\nНайти: T", 1, 1, "«Mr = 28» не совпадает с газом «кислород»: у него Mr = 32"},
        {"p = 1 атм\np = 2 атм\nНайти: T", 2, 1, "«p» уже есть в строке 1"},
        {"t = 20\nНайти: V\n T = 300 К", 3, 2, "«T» уже есть в строке 1"},
        {"v = 500 м/с; v² = 250000\nНайти: T", 1, 14, "«v²» уже есть в строке 1"},
        {"T = ?\nT = 300 К", 2, 1, "«T» уже есть в строке 1"},
        {"T = 300 К\nНайти: t", 2, 8, "«t» уже есть в строке 1"},
        {"T = ?\np = ?", 2, 1, "«p»: найти можно одну величину, а в строке 1 уже названа «T»"},
        {"ρ = const\nНайти: p", 1, 1, "«ρ = const» — можно только p = const, m = const, T = const или V = const"},
        {"m = 16 г", 1, 1, "не сказано, что найти: допишите «Найти: X» или «X = ?»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TProblemError> errors = ErrorsOf(c.text);
        ASSERT_EQ(errors.size(), 1u) << Describe(errors);
        EXPECT_EQ(errors[0].line, c.line);
        EXPECT_EQ(errors[0].column, c.column);
        const std::string_view expected = c.message;
        if (expected.ends_with("…")) {
            EXPECT_TRUE(
                errors[0].message.starts_with(expected.substr(0, expected.size() - std::string_view("…").size())))
                << errors[0].message;
        } else {
            EXPECT_EQ(errors[0].message, expected);
        }
    }
}

// Every part's error, in the order of the file's lines, counted from the
// problem's first line there.
TEST(ReadProblem, EveryErrorAtItsFileLine)
{
    const std::vector<TProblemError> errors = ErrorsOf("газ: ксенон\nm = 16 л; V = 2 кг\n\nρ = const", 10);
    ASSERT_EQ(errors.size(), 5u) << Describe(errors);
    const std::pair<int, int> places[] = {{10, 1}, {10, 6}, {11, 8}, {11, 17}, {13, 1}};
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(std::make_pair(errors[i].line, errors[i].column), places[i]) << i << Describe(errors);
    }
    EXPECT_EQ(errors[0].message, "не сказано, что найти: допишите «Найти: X» или «X = ?»");
    EXPECT_EQ(WithLineNumber(errors[3]), "строка 11: «кг» — единица массы, а не объёма; можно м³, дм³, см³ или л");
    // A wanted quantity that could not be read still says that one was named.
    EXPECT_EQ(ErrorsOf("Найти: x").size(), 1u);
}

TEST(ReadProblem, NotesOnLikelySlips)
{
    const struct {
        const char* text;
        std::vector<std::string> notes;  // all on line 1
    } cases[] = {
        {"T = 27",
         {"«T = 27»: единица не указана, взято в СИ (К)", "«T = 27»: очень низкая температура; может быть, это °C?"}},
        {"T = 150", {"«T = 150»: единица не указана, взято в СИ (К)"}},
        {"T = 50 К", {}},
        {"t = 20", {}},
        {"t = -300 °C", {"«t = -300 °C»: T = -27 К, а температура бывает только выше 0 К"}},
        {"T = 0 К", {"«T = 0 К»: T = 0 К, а температура бывает только выше 0 К"}},
        {"ΔT = -5", {"«ΔT = -5»: единица не указана, взято в СИ (К)"}},
        {"M = 32 кг/моль", {"«M = 32 кг/моль»: больше 1 кг/моль; может быть, это г/моль?"}},
        {"M = 32",
         {"«M = 32»: единица не указана, взято в СИ (кг/моль)", "«M = 32»: больше 1 кг/моль; может быть, это г/моль?"}},
        {"M = 1 кг/моль", {}},
        {"m = -5 кг", {"«m = -5 кг»: масса меньше нуля?"}},
        {"m0 = -1 кг", {"«m0 = -1 кг»: масса одной молекулы меньше нуля?"}},
        {"V = -2 л", {"«V = -2 л»: объём меньше нуля?"}},
        {"ν = -1 моль", {"«ν = -1 моль»: количество вещества меньше нуля?"}},
        {"n = -1 м⁻³", {"«n = -1 м⁻³»: концентрация меньше нуля?"}},
        {"ΔV = -1 л", {}},
        {"p = 5", {"«p = 5»: единица не указана, взято в СИ (Па)"}},
        {"v = 500", {"«v = 500»: единица не указана, взято в СИ (м/с)"}},
        {"Mr = 32", {}},
        {"N = 100", {}},
        // A 0 is 0 in any unit; a second temperature is a temperature too.
        {"ΔV = 0", {}},
        {"T2 = 0 К", {"«T2 = 0 К»: T₂ = 0 К, а температура бывает только выше 0 К"}},
        {"V2 = -2 л", {"«V2 = -2 л»: конечный объём меньше нуля?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TProblem problem = Read(std::string(c.text) + "\nНайти: Q");
        std::vector<std::string> notes;
        for (const TNote& note : problem.notes) {
            EXPECT_EQ(note.line, 1);
            notes.push_back(note.text);
        }
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(SplitProblems, BlankLinesAndRulesApart)
{
    const std::string file = "\n\nгаз: азот\r\nm = 1 г\r\n\n \u00A0\nT = ?\n---\np = 1 Па\n  -----  \n\nV = 2 л";
    const std::vector<TProblemText> problems = SplitProblems(file);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].firstLine, 3);
    EXPECT_EQ(problems[0].text, "газ: азот\r\nm = 1 г\r");
    EXPECT_EQ(problems[1].firstLine, 7);
    EXPECT_EQ(problems[1].text, "T = ?");
    EXPECT_EQ(problems[2].firstLine, 9);
    EXPECT_EQ(problems[3].firstLine, 12);
    EXPECT_EQ(problems[3].text, "V = 2 л");
    // Read from its place, a problem reports the lines of the file.
    const std::vector<TProblemError> errors = ErrorsOf(problems[0].text, problems[0].firstLine);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_TRUE(SplitProblems("").empty());
    EXPECT_TRUE(SplitProblems("\n---\n\n").empty());
}
