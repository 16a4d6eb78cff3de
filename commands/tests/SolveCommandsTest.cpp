#include "SolveCommands.h"

#include "FakeWindow.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr char32_t Comma = U',';
constexpr char32_t FullStop = U'.';

TFakeWindow AllZero()
{
    TFakeWindow window;
    window.FillAll("0");
    return window;
}

struct TCommandCase {
    const char* name;
    int button;
    std::vector<std::pair<int, std::string>> fields;  // edit number, text; the rest "0"
    bool constantPressure;
    std::string expected;
};

std::string RunCase(const TCommandCase& c, char32_t mark = Comma)
{
    TFakeWindow window = AllZero();
    for (const auto& [edit, text] : c.fields) {
        window.edits[static_cast<std::size_t>(edit)] = text;
    }
    window.ticks[18] = c.constantPressure;
    RunSolveCommand(SolveCommandOf(c.button), window, mark);
    EXPECT_TRUE(window.editsWritten.empty()) << c.name << ": a solve command wrote a field";
    return window.caption;
}

}  // namespace

TEST(SolveCommands, EveryButtonHasOneRowAndItsPlan)
{
    std::vector<int> buttons;
    for (const TSolveCommand& command : SolveCommands) {
        buttons.push_back(command.button);
        EXPECT_EQ(command.plan, &SolvePlans[static_cast<std::size_t>(command.button)]);
        EXPECT_EQ(std::string(command.handler), "Button" + std::to_string(command.button) + "Click");
    }
    EXPECT_EQ(buttons, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18}));
    EXPECT_THROW(SolveCommandOf(15), std::out_of_range);
}

// With nothing known each sentence shows its texts around a bare 0.
TEST(SolveCommands, SentencesWithEverythingUnknown)
{
    const std::vector<std::pair<int, std::string>> expected{
        {1, "масса равна 0кг"},
        {2, "молярная масса равна 0килограм на моль"},
        {3, "молярная масса равна0"},
        {4, "давление равно 0паскалей"},
        {5, "объем равен0м в кубе"},
        {6, "колличество вещества равно 0ню"},
        {7, "температура равна 0кельвин(ов)"},
        {8, "концентрация равна 0"},
        {9, "масса одной молекулы равна0кг"},
        {10, "число молекул равно0"},
        {11, "плотность равна0кг на м в кубе"},
        {12, "енергия кинетическая средняя равна0дж"},
        {13, "скорость в квадрате средняя равна0м в квадрате на с в квадрате"},
        {14, "энергетическая температура равна0ДЖ"},
        {16, "работа газа равна0ДЖ"},
        {17, "энергия внутренняя равна0ДЖ"},
        {18, "колличество теплоты равно 0ДЖ"},
    };
    for (const auto& [button, sentence] : expected) {
        TFakeWindow window = AllZero();
        window.ticks.fill(true);  // "m=coust" and every marker change nothing
        RunSolveCommand(SolveCommandOf(button), window, Comma);
        EXPECT_EQ(window.caption, sentence) << "Button" << button;
        EXPECT_EQ(window.captionWrites, 1);
    }
}

TEST(SolveCommands, ProblemsThroughTheWholePipeline)
{
    const std::vector<TCommandCase> cases{
        {"given pressure shown unchanged", 4, {{7, "100000"}}, false, "давление равно 100000паскалей"},
        {"given molar mass shown unchanged",
         2,
         {{7, "100000"}, {2, "29"}},
         false,
         "молярная масса равна 29килограм на моль"},
        {"molar mass from Mr in kg/mol", 3, {{3, "29"}}, false, "молярная масса равна0,029"},
        {"molar mass from Mr, oxygen", 2, {{3, "32"}}, false, "молярная масса равна 0,032килограм на моль"},
        {"internal energy of 2 mol at 300 K", 17, {{4, "2"}, {6, "300"}}, false, "энергия внутренняя равна7479ДЖ"},
        {"pressure plan lacks the U group", 4, {{4, "2"}, {6, "300"}, {5, "1"}}, false, "давление равно 0паскалей"},
        {"mass plan derives p through U", 1, {{4, "2"}, {6, "300"}, {5, "1"}}, false, "масса равна 0кг"},
        {"work from the first law", 16, {{19, "200"}, {20, "500"}}, false, "работа газа равна300ДЖ"},
        {"work negative when heat is less", 16, {{19, "500"}, {20, "200"}}, false, "работа газа равна-300ДЖ"},
        {"work unknown when ΔU = Q", 16, {{19, "500"}, {20, "500"}}, false, "работа газа равна0ДЖ"},
        {"work at constant pressure", 16, {{7, "200"}, {18, "3"}}, true, "работа газа равна600ДЖ"},
        {"no work without p=coust", 16, {{7, "200"}, {18, "3"}}, false, "работа газа равна0ДЖ"},
        {"heat from ΔU and A", 18, {{19, "500"}, {15, "-300"}}, false, "колличество теплоты равно 200ДЖ"},
        {"heat from ΔU and p·ΔV", 18, {{19, "100"}, {7, "200"}, {18, "3"}}, true, "колличество теплоты равно 700ДЖ"},
        {"given heat shown unchanged",
         18,
         {{19, "500"}, {15, "-300"}, {20, "12,5"}},
         false,
         "колличество теплоты равно 12,5ДЖ"},
        {"heat unknown without ΔU", 18, {{15, "300"}}, false, "колличество теплоты равно 0ДЖ"},
        {"heat unknown when ΔU + A is 0", 18, {{19, "300"}, {15, "-300"}}, false, "колличество теплоты равно 0ДЖ"},
        {"molecule count has no unit", 10, {{1, "0,032"}, {3, "32"}}, false, "число молекул равно6,02E23"},
        {"mean square speed unit",
         13,
         {{7, "100000"}, {11, "1,2"}},
         false,
         "скорость в квадрате средняя равна250000м в квадрате на с в квадрате"},
        {"negative values are known", 7, {{4, "1"}, {16, "-12,465"}}, false, "температура равна -1кельвин(ов)"},
    };
    for (const TCommandCase& c : cases) {
        EXPECT_EQ(RunCase(c), c.expected) << c.name;
    }
}

TEST(SolveCommands, FullStopMarkReadsAndPrintsWithAFullStop)
{
    const TCommandCase c{
        "molar mass from Mr", 2, {{3, "32"}, {1, "0.5"}}, false, "молярная масса равна 0.032килограм на моль"};
    EXPECT_EQ(RunCase(c, FullStop), c.expected);
    TFakeWindow window = AllZero();
    window.edits[1] = "0,5";
    EXPECT_THROW(RunSolveCommand(SolveCommandOf(1), window, FullStop), ConversionError);
}

TEST(ReadQuantities, ReadsInTheFixedOrderAndStopsAtTheFirstBadField)
{
    TFakeWindow window = AllZero();
    const TQuantityValues values = ReadQuantities(window, Comma);
    EXPECT_EQ(values, TQuantityValues{});
    EXPECT_EQ(window.editsRead,
              (std::vector<int>{8, 1, 4, 2, 7, 9, 13, 14, 6, 11, 10, 5, 12, 3, 15, 16, 17, 18, 19, 20}));

    window.editsRead.clear();
    window.edits[9] = "5e-26 kg";
    EXPECT_THROW(ReadQuantities(window, Comma), ConversionError);
    EXPECT_EQ(window.editsRead, (std::vector<int>{8, 1, 4, 2, 7, 9}));
}

TEST(ReadQuantities, FieldsLandInTheirQuantities)
{
    TFakeWindow window;
    for (const TQuantityInfo& info : QuantityTable) {
        window.edits[static_cast<std::size_t>(info.edit)] = std::to_string(info.edit + 100);
    }
    const TQuantityValues values = ReadQuantities(window, Comma);
    for (const TQuantityInfo& info : QuantityTable) {
        EXPECT_EQ(values[info.quantity], info.edit + 100) << info.symbol;
    }
}

// An error leaves the result line as it was and writes no field.
TEST(SolveCommands, ErrorsNameTheFirstBadFieldAndChangeNothing)
{
    struct TErrorCase {
        const char* name;
        std::vector<std::pair<int, std::string>> fields;
        std::string message;
    };
    const std::vector<TErrorCase> cases{
        {"empty window", {}, "'' is not a valid floating point value"},
        {"Edit8 is read before Edit1", {{1, "abc"}, {8, "xyz"}}, "'xyz' is not a valid floating point value"},
        {"text quoted as typed", {{20, "  1,5 кг "}}, "'  1,5 кг ' is not a valid floating point value"},
        {"too large for a double", {{5, "1E309"}}, "Floating point overflow"},
        {"a rule overflows", {{9, "1e300"}}, "Floating point overflow"},
    };
    for (const TErrorCase& c : cases) {
        for (const TSolveCommand& command : SolveCommands) {
            TFakeWindow window;
            if (!c.fields.empty()) {
                window.FillAll("0");
            }
            for (const auto& [edit, text] : c.fields) {
                window.edits[static_cast<std::size_t>(edit)] = text;
            }
            window.caption = "давление равно 100000паскалей";
            const TFakeWindow before = window;
            try {
                RunSolveCommand(command, window, Comma);
                ADD_FAILURE() << c.name << ": Button" << command.button << " raised nothing";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), c.message) << c.name << ": Button" << command.button;
            }
            ResetArithmeticMode();
            EXPECT_EQ(window.caption, before.caption);
            EXPECT_EQ(window.captionWrites, 0);
            EXPECT_EQ(window.edits, before.edits);
        }
    }
}

TEST(SolveCommands, HeatBalanceOverflowIsAFault)
{
    TFakeWindow window = AllZero();
    window.edits[19] = "1,7E308";
    window.edits[15] = "1,7E308";
    EXPECT_THROW(RunSolveCommand(SolveCommandOf(18), window, Comma), ArithmeticFault);
    ResetArithmeticMode();
    EXPECT_EQ(window.captionWrites, 0);
}

TEST(SolveCommands, RecordNamesTheHeatBalanceAfterTheSweeps)
{
    TFakeWindow window = AllZero();
    window.edits[19] = "500";
    window.edits[15] = "-300";
    TSweepRecord record;
    RunSolveCommand(SolveCommandOf(18), window, Comma, &record);
    ASSERT_EQ(record.firings.size(), 1u);
    EXPECT_EQ(record.firings[0].sweep, 0);
    EXPECT_EQ(record.firings[0].rule->target, qHeat);
    EXPECT_EQ(record.firings[0].result, 200.0);
}
