#pragma once

#include "views/markdown/ListBlockView.h"

// A list whose own items are numbered, counted from 1 whatever the source said.
class NumberedListView : public ListBlockView
{
    Q_OBJECT

public:
    explicit NumberedListView(const QList<MarkdownListItem> &items, QWidget *parent = nullptr);
};
