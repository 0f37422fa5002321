#pragma once

#include <QString>

#include <exception>

// The outcome of a connection test, as the API key dialogs show it under the field.
struct TestResult
{
    enum class Kind { success, failure };

    Kind kind = Kind::success;
    // failure: the text to show.
    QString message;

    static TestResult success() { return { Kind::success, {} }; }
    static TestResult failure(const QString &message) { return { Kind::failure, message }; }
    // What a connection test of the chat service ended with.
    static TestResult fromConnectionTest(bool accepted, std::exception_ptr error);

    friend bool operator==(const TestResult &, const TestResult &) = default;
};
