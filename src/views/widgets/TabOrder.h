#pragma once

#include <initializer_list>

class QWidget;

namespace TabOrder {

// Tab goes from each of `widgets` to the next, in this order; null entries (controls a window
// does not show in this case) are left out.
void chain(std::initializer_list<QWidget *> widgets);

} // namespace TabOrder
