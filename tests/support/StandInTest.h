#pragma once

#include "support/ChatStandIn.h"

#include <gtest/gtest.h>

// A suite against one HTTPS stand-in (making its CA takes a moment). Every test starts with no
// scripted answer left over from an earlier one; a subclass's SetUp calls this one first and
// stops when it failed.
class StandInTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_server = new ChatStandIn(); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_server->isRunning()) << s_server->errorString().toStdString();
        s_server->clearScripts();
    }

    static inline ChatStandIn *s_server = nullptr;
};
