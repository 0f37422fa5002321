#pragma once

#include "x11/X11TestSupport.h"

#include <QProcess>

// The program binary started as a user starts it, a fresh process in the test's session, with
// its standard output kept for the checks; asked to quit (and killed if it does not) at the
// end. The test target defines BRIMLARK_PROGRAM.
class ProgramProcess
{
public:
    ProgramProcess()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(BRIMLARK_PROGRAM), {});
        m_process.waitForStarted();
    }

    ~ProgramProcess()
    {
        X11Test::run(QStringLiteral(BRIMLARK_PROGRAM), { QStringLiteral("--quit") });
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }

    ProgramProcess(const ProgramProcess &) = delete;
    ProgramProcess &operator=(const ProgramProcess &) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Everything it wrote to standard output so far.
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }

private:
    QProcess m_process;
    QString m_output;
};
