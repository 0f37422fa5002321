#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// The interface in the user's language: the program's own catalogue and Qt's (its dialog
// buttons and context menus) for the first language of the user's list that the program has;
// English (the sources' texts) when English comes first or none is had. Needs a
// QCoreApplication; installed for as long as it lives.
class InterfaceTranslations
{
public:
    // `languages`: the user's languages in order of preference, as QLocale::uiLanguages() gives
    // them (LANGUAGE, else LC_ALL, LC_MESSAGES or LANG); `qtDirectory`: where Qt's catalogues are.
    InterfaceTranslations(const QStringList &languages, const QString &qtDirectory);
    ~InterfaceTranslations();
    InterfaceTranslations(const InterfaceTranslations &) = delete;
    InterfaceTranslations &operator=(const InterfaceTranslations &) = delete;

    // Where the program's catalogues are: embedded in it.
    static inline const QString catalogueDirectory = QStringLiteral(":/translations");

private:
    QTranslator m_program;
    QTranslator m_qt;
};
