#include "app/InterfaceTranslations.h"

#include <QApplication>

#include <gtest/gtest.h>

// Tests run inside a QApplication so that widgets, timers and queued calls work as in the program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimlark"));
    QApplication::setOrganizationName(QStringLiteral("brimlark"));
    // The texts as an English user's program shows them, plural forms included.
    const InterfaceTranslations english({ QStringLiteral("en") }, {});
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
