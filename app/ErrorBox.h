// How the program names itself, and how it shows a failed command.
#pragma once

#include <QString>

// The file name of the program at programPath, cut at its first ".", with
// every character after the first in lower case: ".../PHYS.EXE" gives "Phys".
QString ApplicationTitleFor(const QString& programPath);

// ApplicationTitleFor the running program's own file, computed once.
const QString& ApplicationTitle();

// A modal critical box with the text as given, ApplicationTitle() as its
// caption and a single OK button, centred on the screen of the active window.
// Returns when the user dismisses it, with the focus back where it was.
void ShowErrorBox(const QString& text);
