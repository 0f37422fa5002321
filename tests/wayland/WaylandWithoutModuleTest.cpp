// A Wayland session whose backend module is not where the program looks for it: the program
// says so once and goes on as when no compositor answers.

#include "platform/PlatformServices.h"
#include "platform/wayland/WaylandModule.h"
#include "support/LoggedMessages.h"
#include "utilities/RunTimeModule.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(WaylandWithoutModuleTest, TheSessionFallsBackAndSaysOnceWhy)
{
    const QDir program(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(program.exists(QLatin1String(WaylandModule::fileName)));

    const LoggedMessages logged;
    for (const char *forced : { "", "wayland", "" }) {
        qputenv("BRIMLARK_PLATFORM", forced);
        EXPECT_EQ(PlatformServices::create()->backendName(), QStringLiteral("null")) << forced;
    }
    qunsetenv("BRIMLARK_PLATFORM");

    const QStringList places =
        RunTimeModule::locations(program.path(), QLatin1String(WaylandModule::fileName));
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(logged.texts("brimlark.platform"),
              QStringList { QStringLiteral("the Wayland module %1 could not be loaded: the file "
                                           "does not exist, nor does %2")
                                .arg(places[0], places[1]) });
}

} // namespace
