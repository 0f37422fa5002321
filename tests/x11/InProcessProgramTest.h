#pragma once

#include "X11TestSupport.h"
#include "app/BrimlarkApp.h"
#include "support/ChatStandIn.h"
#include "support/SyncKeychain.h"

#include <gtest/gtest.h>

#include <memory>

// A test of the whole program in this process on the test display, with the HTTPS stand-in as
// the chat service and a front application, the one the user works in, started before it.
// `Base` is the gtest fixture kind (plain or parameterised).
template<typename Base = testing::Test> class InProcessProgramTest : public Base
{
protected:
    // Points the settings at the stand-in (followed by `extraSettings`), stores `apiKey` and
    // starts the front application with `frontArguments`. A caller stops on a fatal failure.
    void prepare(const QString &apiKey, const QStringList &frontArguments,
                 const QByteArray &extraSettings = {})
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(X11Test::writeSettingsFor(m_standIn, extraSettings));
        ASSERT_TRUE(SyncKeychain::save(apiKey));
        m_front = std::make_unique<X11Test::FrontApp>(frontArguments);
        ASSERT_TRUE(m_front->isReady());
    }

    void launch()
    {
        m_app = std::make_unique<BrimlarkApp>();
        m_app->launch();
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
    }

    ChatStandIn m_standIn;
    std::unique_ptr<X11Test::FrontApp> m_front;
    std::unique_ptr<BrimlarkApp> m_app;
};
