#pragma once

#include "views/apikey/TestResult.h"

#include <QWidget>

#include <optional>

class QLabel;

// The row under the key field that tells the last test's outcome: a green check and
// "Connection successful!", or a red cross and the failure's text, with what the service said
// about it (a few lines at most).
// Hidden while there is no result.
class TestResultRow : public QWidget
{
    Q_OBJECT
public:
    enum class FailureFont { caption, row };

    explicit TestResultRow(FailureFont failureFont, QWidget *parent = nullptr);

    void setResult(const std::optional<TestResult> &result);
    std::optional<TestResult> result() const { return m_result; }
    QString text() const;

private:
    QLabel *m_icon;
    QLabel *m_text;
    FailureFont m_failureFont;
    std::optional<TestResult> m_result;
};
