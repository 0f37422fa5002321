#pragma once

#include <QKeySequence>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The key row of both API key dialogs: a monospaced field, masked unless the eye button shows
// the key in clear. Switching keeps the typed text.
class APIKeyField : public QWidget
{
    Q_OBJECT
public:
    enum class Tooltips { shown, none };

    // Shows or hides the key, wherever the focus is in the dialog.
    static inline const QKeySequence showHideShortcut = QKeySequence(Qt::ALT | Qt::Key_W);

    explicit APIKeyField(Tooltips tooltips, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool showKey() const { return m_showKey; }
    void setShowKey(bool showKey);

    QLineEdit *lineEdit() const { return m_field; }
    QToolButton *showHideButton() const { return m_showHide; }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    void updateShowHide();

    QLineEdit *m_field;
    QToolButton *m_showHide;
    Tooltips m_tooltips;
    bool m_showKey = false;
};
