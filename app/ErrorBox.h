// How the program names itself, and how it shows a failed command.
#pragma once

#include <QString>

// The file name of the program at programPath, cut at its first ".", with
// every character after the first in lower case: ".../PHYS.EXE" gives "Phys".
QString ApplicationTitleFor(const QString& programPath);

// ApplicationTitleFor the running program's own file, computed once.
const QString& ApplicationTitle();

// The message with a "." appended when its last character's code is above
// that of ".": letters, digits, non-ASCII and "/:?]" and the like qualify;
// ". ) ' , - !" and an empty message do not.
QString WithFullStop(const QString& message);

// A modal critical box with WithFullStop(message), ApplicationTitle() as its
// caption and a single OK button, centred on the screen of the active window.
// Returns when the user dismisses it, with the focus back where it was.
void ShowErrorBox(const QString& message);
