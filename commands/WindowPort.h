// What a command may do to the window, and nothing more. Controls are named
// by their number: edit 7 is Edit7, check box 18 is CheckBox18. Texts are UTF-8.
// The window's own commands read fields and boxes and write fields and the
// result line; only a problem put into the window ticks a box.
#pragma once

#include <string>
#include <string_view>

class TWindowPort {
public:
    virtual ~TWindowPort() = default;

    virtual std::string EditText(int edit) const = 0;
    virtual void SetEditText(int edit, std::string_view text) = 0;
    virtual bool IsChecked(int checkBox) const = 0;
    virtual void SetChecked(int checkBox, bool checked) = 0;
    virtual void SetResultCaption(std::string_view text) = 0;
};
