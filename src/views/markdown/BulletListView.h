#pragma once

#include "views/markdown/ListBlockView.h"

// A bullet list: each item behind a "•".
class BulletListView : public ListBlockView
{
    Q_OBJECT

public:
    explicit BulletListView(const QStringList &items, QWidget *parent = nullptr);

protected:
    QString markerText(int row) const override;
    void configureMarker(QLabel *marker) const override;
};
