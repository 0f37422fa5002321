#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>

// The outcome of a connection test, as the API key dialogs show it under the field.
struct TestResult
{
    Q_DECLARE_TR_FUNCTIONS(TestResult)

public:
    enum class Kind { success, failure };

    Kind kind = Kind::success;
    // failure: the text to show.
    QString message;

    // Whether a refused key's failure ends with the hint where a new key is set: not in the
    // dialogs that set it.
    enum class NewKeyHint { shown, leftOut };

    static TestResult success() { return { Kind::success, {} }; }
    static TestResult failure(const QString &message) { return { Kind::failure, message }; }
    // What a connection test of the chat service ended with: for a failure its message and,
    // line by line below it, what the service said about it, as an action's popup shows them.
    static TestResult fromConnectionTest(bool accepted, std::exception_ptr error, NewKeyHint hint);

    friend bool operator==(const TestResult &, const TestResult &) = default;
};
