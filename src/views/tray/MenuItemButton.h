#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

// One entry of the tray popover, drawn in MenuItemButtonStyle: its text on the left and,
// optionally, a secondary text or a symbol on the right.
class MenuItemButton : public QAbstractButton
{
    Q_OBJECT
public:
    struct Symbol
    {
        QString name;
        int size = 12;
        // None: the label's own colour (white while hovered).
        std::optional<QColor> color;
    };

    explicit MenuItemButton(const QString &text, QWidget *parent = nullptr);

    // Shown on the right in the secondary colour at size 12 (an action's hotkey).
    void setTrailingText(const QString &text);
    void setTrailingSymbol(const std::optional<Symbol> &symbol);
    const std::optional<Symbol> &trailingSymbol() const { return m_trailingSymbol; }
    QString trailingText() const { return m_trailingText; }

    bool isHovered() const { return m_isHovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovered(bool isHovered);

    QString m_trailingText;
    std::optional<Symbol> m_trailingSymbol;
    bool m_isHovered = false;
};
