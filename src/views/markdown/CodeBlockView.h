#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

class QLabel;
class StyledTextLabel;

// A fenced code block: an optional language label above the code, shown literally in a
// monospaced font on a rounded box.
class CodeBlockView : public QWidget
{
    Q_OBJECT

public:
    CodeBlockView(const QString &code, const QString &language,
                  const QSet<QString> &hiddenLanguages, QWidget *parent = nullptr);

    void setCode(const QString &code, const QString &language);

    bool isLanguageLabelShown() const;
    QLabel *languageLabel() const { return m_languageLabel; }
    StyledTextLabel *codeLabel() const { return m_codeLabel; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    QString m_language;
    QSet<QString> m_hiddenLanguages;
    QLabel *m_languageLabel;
    QWidget *m_box;
    StyledTextLabel *m_codeLabel;
};
