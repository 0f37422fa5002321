#pragma once

#include "views/markdown/ListBlockView.h"

// A numbered list, counted from 1 whatever the source said; the numbers stand right-aligned
// in a fixed column so that their full stops line up.
class NumberedListView : public ListBlockView
{
    Q_OBJECT

public:
    explicit NumberedListView(const QStringList &items, QWidget *parent = nullptr);

    static constexpr int markerColumnWidth = 20;

protected:
    QString markerText(int row) const override;
    void configureMarker(QLabel *marker) const override;
};
