#pragma once

#include "views/markdown/ListBlockView.h"

// A list whose own items stand behind a "•".
class BulletListView : public ListBlockView
{
    Q_OBJECT

public:
    explicit BulletListView(const QList<MarkdownListItem> &items, QWidget *parent = nullptr);
};
