#pragma once

#include <QString>

// Why the program cannot open a graphical display, in one sentence, or an empty string when it
// can. Needs no application object: it runs before Qt would abort without a display.
QString displayProblem();
