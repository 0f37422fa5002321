#pragma once

#include <QString>

// The outcome of a connection test, as the API key dialogs show it under the field.
struct TestResult
{
    enum class Kind { success, failure };

    Kind kind = Kind::success;
    // failure: the text to show.
    QString message;

    static TestResult success() { return { Kind::success, {} }; }
    static TestResult failure(const QString &message) { return { Kind::failure, message }; }

    friend bool operator==(const TestResult &, const TestResult &) = default;
};
