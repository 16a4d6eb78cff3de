// What the error box of a failed click says, the same in every window.
#pragma once

#include <exception>
#include <string>
#include <string_view>

// The message of the error that ended a click: a conversion error quotes the
// field's text whole (NULs and all), any other error gives its own text, and
// an error that carries none gives an empty message.
std::string ErrorMessageOf(const std::exception_ptr& error);

// The message with a "." appended when its last character's code is above
// that of ".": letters, digits, non-ASCII and "/:?]" and the like qualify;
// ". ) ' , - !" and an empty message do not. UTF-8.
std::string WithFullStop(std::string message);

// Both: the text of the box for that error.
inline std::string ErrorBoxText(const std::exception_ptr& error) { return WithFullStop(ErrorMessageOf(error)); }
