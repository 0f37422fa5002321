#include "app/InterfaceTranslations.h"

#include "utilities/Logging.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

bool isSourceLanguage(const QString &language)
{
    const QLocale::Language spoken = QLocale(language).language();
    return spoken == QLocale::English || spoken == QLocale::C;
}

} // namespace

InterfaceTranslations::InterfaceTranslations(const QStringList &languages,
                                             const QString &qtDirectory)
{
    for (const QString &tag : languages) {
        if (isSourceLanguage(tag))
            break;
        // QTranslator tries "brimlark_de_AT", then "brimlark_de".
        const QString name = QString(tag).replace(u'-', u'_');
        if (!m_program.load(QStringLiteral("brimlark_") + name, catalogueDirectory))
            continue;
        QCoreApplication::installTranslator(&m_program);
        // Qt's own texts in the same language, where Debian's qt6-translations-l10n has them.
        if (m_qt.load(QStringLiteral("qtbase_") + name, qtDirectory))
            QCoreApplication::installTranslator(&m_qt);
        else
            qCDebug(lcApp, "No Qt catalogue for %ls in %ls", qUtf16Printable(name),
                    qUtf16Printable(qtDirectory));
        return;
    }
    // English, also for a language the program does not have: the sources' own texts, with
    // the English plural forms ("1 second", "2 seconds") from their catalogue.
    if (m_program.load(QStringLiteral("brimlark_en"), catalogueDirectory))
        QCoreApplication::installTranslator(&m_program);
}

InterfaceTranslations::~InterfaceTranslations()
{
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}
