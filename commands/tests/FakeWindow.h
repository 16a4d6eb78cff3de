// A stand-in for the window: a text for every field, a tick for every box,
// the result line, and a log of what a command asked for and wrote.
#pragma once

#include "Window.h"
#include "WindowPort.h"

#include <array>
#include <string>
#include <vector>

class TFakeWindow final : public TWindowPort {
public:
    std::array<std::string, EditCount + 1> edits;  // by number; [0] unused
    std::array<bool, CheckBoxCount + 1> ticks{};   // by number; [0] unused
    std::string caption;

    mutable std::vector<int> editsRead;
    mutable std::vector<int> boxesAsked;
    std::vector<int> editsWritten;
    int captionWrites = 0;

    void FillAll(const std::string& text)
    {
        for (std::size_t i = 1; i < edits.size(); ++i) {
            edits[i] = text;
        }
    }

    std::string EditText(int edit) const override
    {
        editsRead.push_back(edit);
        return edits.at(static_cast<std::size_t>(edit));
    }
    void SetEditText(int edit, std::string_view text) override
    {
        editsWritten.push_back(edit);
        edits.at(static_cast<std::size_t>(edit)) = text;
    }
    bool IsChecked(int checkBox) const override
    {
        boxesAsked.push_back(checkBox);
        return ticks.at(static_cast<std::size_t>(checkBox));
    }
    void SetChecked(int checkBox, bool checked) override { ticks.at(static_cast<std::size_t>(checkBox)) = checked; }
    void SetResultCaption(std::string_view text) override
    {
        ++captionWrites;
        caption = text;
    }
};
