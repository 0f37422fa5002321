#pragma once

class QWidget;

namespace ReadingOrder {

// Screen readers go through a window's widgets in the order of their parents' children, which
// is the order they were made in; this puts the widgets under `root` in the order of its
// layouts, so they are read as they are seen, top to bottom, whatever order made them.
void followLayout(QWidget &root);

} // namespace ReadingOrder
