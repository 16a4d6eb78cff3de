// The user guide's chapter on a problem typed as in a notebook: its worked
// problems are what the program writes for them, and its table of units
// and its lists of gases and processes are those the reader knows.
#include "Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> GuideLines()
{
    std::vector<std::string> lines;
    std::ifstream guide(FIZIKA_USER_GUIDE);
    for (std::string line; std::getline(guide, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct TFencedBlock {
    std::string info;  // after the opening fence: "задача"
    std::string text;  // its lines, each ended by "\n"
    std::size_t line;  // of the opening fence, from 1
};

std::vector<TFencedBlock> FencedBlocks(const std::vector<std::string>& lines)
{
    std::vector<TFencedBlock> blocks;
    bool inBlock = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("```")) {
            if (inBlock) {
                blocks.back().text += lines[i] + "\n";
            }
        } else if (!inBlock) {
            blocks.push_back({lines[i].substr(3), {}, i + 1});
            inBlock = true;
        } else {
            inBlock = false;
        }
    }
    return blocks;
}

bool IsWritten(const TFencedBlock& block) { return block.info == "решение" || block.info == "ответы"; }

// The units the guide's table lists: its second column, apart at "," and ";".
std::set<std::string> UnitsListed(const std::vector<std::string>& lines)
{
    std::set<std::string> units;
    auto row = std::find(lines.begin(), lines.end(), "| Величина | Единицы |");
    for (row += row == lines.end() ? 0 : 2; row != lines.end() && row->starts_with("| "); ++row) {
        std::string cell = row->substr(row->find(" | ") + 3);
        cell.resize(cell.rfind(" |"));
        for (std::size_t begin = 0; begin <= cell.size();) {
            const std::size_t end = std::min(cell.find(", ", begin), cell.find("; ", begin));
            units.insert(cell.substr(begin, end - begin));
            begin = end == std::string::npos ? end : end + 2;
        }
    }
    return units;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

}  // namespace

// A block marked «задача», then one marked «решение» (the solution as
// `fizika solve` and «Скопировать решение» give it) or «ответы» (the answer
// key of `fizika solve --answers`), character for character, with the comma
// as the decimal mark: a digit, a step or a message changed on either side
// shows here.
TEST(GuideChapter, WorkedProblemsAreWhatTheProgramWrites)
{
    const std::vector<TFencedBlock> blocks = FencedBlocks(GuideLines());
    int examples = 0;
    int bySchoolFormulas = 0;
    int byTheWindowsCommand = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TFencedBlock& block = blocks[i];
        if (block.info == "задача") {
            EXPECT_TRUE(i + 1 < blocks.size() && IsWritten(blocks[i + 1]))
                << "line " << block.line << ": a problem without what the program writes for it";
        }
        if (!IsWritten(block)) {
            continue;
        }
        if (i == 0 || blocks[i - 1].info != "задача") {
            ADD_FAILURE() << "line " << block.line << ": «" << block.info << "» follows no problem";
            continue;
        }
        const std::vector<TWorkedProblem> problems = WorkProblems(blocks[i - 1].text);
        const std::string written =
            block.info == "решение" ? WorkedText(problems, U',') : AnswerKeyText(problems, U',', TKeyDigits::Rounded);
        EXPECT_EQ(written, block.text) << "line " << block.line;
        ++examples;
        for (const TWorkedProblem& worked : problems) {
            if (worked.Solved()) {
                ++(worked.solution->bySchoolFormulas ? bySchoolFormulas : byTheWindowsCommand);
            }
        }
    }
    ASSERT_GT(examples, 0) << FIZIKA_USER_GUIDE;
    // The worked examples show both ways a problem is solved.
    EXPECT_GT(bySchoolFormulas, 0);
    EXPECT_GT(byTheWindowsCommand, 0);
}

// A unit, gas or process added to the tables, or taken out, changes the
// chapter too.
TEST(GuideChapter, NamesWhatTheReaderKnows)
{
    const std::vector<std::string> lines = GuideLines();
    const std::set<std::string> units = UnitsListed(lines);
    ASSERT_FALSE(units.empty()) << FIZIKA_USER_GUIDE;
    for (const std::string& unit : units) {
        EXPECT_TRUE(FindUnit(unit)) << unit;
    }
    for (const TUnit& unit : UnitTable) {
        EXPECT_TRUE(units.contains(std::string(FirstSpelling(unit.spellings)))) << unit.spellings;
    }
    for (const TGas& gas : GasTable) {
        EXPECT_TRUE(Contains(lines, gas.name)) << gas.name;
    }
    for (const TGasKindInfo& kind : GasKindTable) {
        EXPECT_TRUE(Contains(lines, std::string("`газ: ") + kind.name + "`")) << kind.name;
    }
    for (const TProcess& process : ProcessTable) {
        EXPECT_TRUE(Contains(lines, "`процесс: " + std::string(FirstSpelling(process.spellings)) + "`"))
            << process.spellings;
    }
}
