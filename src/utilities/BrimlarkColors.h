#pragma once

#include <QColor>

// The program's accent colour: the same in light and dark appearance. It tints prominent
// buttons, hover highlights, the user's bubbles and the send button.
QColor brimlarkPurple();
