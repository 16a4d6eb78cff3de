// The user guide's problems typed as in a notebook, each followed by what
// the program writes for it: a block marked «задача», then one marked
// «решение» (the solution as `fizika solve` and «Скопировать решение» give
// it) or «ответы» (the answer key of `fizika solve --answers`), character
// for character, with the comma as the decimal mark. A digit, a step or a
// message changed on either side shows here.
#include "Workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct TFencedBlock {
    std::string info;  // after the opening fence: "задача"
    std::string text;  // its lines, each ended by "\n"
    int line;          // of the opening fence
};

std::vector<TFencedBlock> FencedBlocks(const char* path)
{
    std::vector<TFencedBlock> blocks;
    std::ifstream guide(path);
    bool inBlock = false;
    int number = 0;
    for (std::string line; std::getline(guide, line);) {
        ++number;
        if (!line.starts_with("```")) {
            if (inBlock) {
                blocks.back().text += line + "\n";
            }
        } else if (!inBlock) {
            blocks.push_back({line.substr(3), {}, number});
            inBlock = true;
        } else {
            inBlock = false;
        }
    }
    return blocks;
}

bool IsWritten(const TFencedBlock& block) { return block.info == "решение" || block.info == "ответы"; }

}  // namespace

TEST(GuideExamples, AreWhatTheProgramWrites)
{
    const std::vector<TFencedBlock> blocks = FencedBlocks(FIZIKA_USER_GUIDE);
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
