// The program binary started in a German or French session (LANGUAGE, LANG): its tray menu,
// its windows and its popup's errors in that language, read as a screen reader reads them
// from the real AT-SPI bus, and screenshots of what the user sees.
#include "AccessibleTree.h"
#include "X11TestSupport.h"
#include "support/QtPrinters.h"
#include "support/SyncKeychain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <tuple>

using X11Test::waitUntil;

namespace {

struct Language
{
    const char *name;
    const char *language;
    const char *lang;
    QString menuName;
    QStringList menuEntries;
    QString actionsWindowTitle;
    QStringList actionsWindowTexts;
    // The access keys of the actions window's "Add Action" and "Service...", and the windows
    // they open.
    const char *addActionKey;
    QString editorTitle;
    const char *serviceKey;
    QString serviceTitle;
};

void PrintTo(const Language &language, std::ostream *out)
{
    *out << language.name;
}

const Language german {
    "German",
    "de",
    "de_DE.UTF-8",
    QStringLiteral("Brimlark-Menü"),
    { QStringLiteral("Markierten Text erklären\tAlt+Umschalt+E"),
      QStringLiteral("Bildschirmbereich erklären\tAlt+Umschalt+S"),
      QStringLiteral("Ins Englische übersetzen\tAlt+Umschalt+T"),
      QStringLiteral("Aktionen verwalten …"), QStringLiteral("API-Schlüssel festlegen …"),
      QStringLiteral("Auswahl direkt lesen"), QStringLiteral("Beim Anmelden starten"),
      QStringLiteral("Nach Aktualisierungen suchen …"), QStringLiteral("Über Brimlark"),
      QStringLiteral("Beenden") },
    QStringLiteral("Aktionen"),
    { QStringLiteral("Markierten Text erklären"), QStringLiteral("Textauswahl"),
      QStringLiteral("Bildschirmaufnahme (OCR)"), QStringLiteral("Standard"),
      QStringLiteral("Markierten Text erklären bearbeiten"),
      QStringLiteral("Ins Englische übersetzen löschen"), QStringLiteral("Aktion hinzufügen"),
      QStringLiteral("Dienst …"), QStringLiteral("Fertig") },
    "alt+h",
    QStringLiteral("Neue Aktion"),
    "alt+d",
    QStringLiteral("Dienst"),
};

const Language french {
    "French",
    "fr",
    "fr_FR.UTF-8",
    QStringLiteral("Menu de Brimlark"),
    { QStringLiteral("Expliquer le texte sélectionné\tAlt+Maj+E"),
      QStringLiteral("Expliquer une zone de l’écran\tAlt+Maj+S"),
      QStringLiteral("Traduire en anglais\tAlt+Maj+T"), QStringLiteral("Gérer les actions…"),
      QStringLiteral("Définir la clé d’API…"), QStringLiteral("Lire la sélection directement"),
      QStringLiteral("Lancer à l’ouverture de session"),
      QStringLiteral("Rechercher des mises à jour…"), QStringLiteral("À propos de Brimlark"),
      QStringLiteral("Quitter") },
    QStringLiteral("Actions"),
    { QStringLiteral("Expliquer le texte sélectionné"), QStringLiteral("Sélection de texte"),
      QStringLiteral("Capture d’écran (OCR)"), QStringLiteral("Par défaut"),
      QStringLiteral("Modifier Expliquer le texte sélectionné"),
      QStringLiteral("Supprimer Traduire en anglais"), QStringLiteral("Ajouter une action"),
      QStringLiteral("Service…"), QStringLiteral("Terminé") },
    "alt+a",
    QStringLiteral("Nouvelle action"),
    "alt+v",
    QStringLiteral("Service"),
};

class InterfaceLanguageX11Test : public testing::TestWithParam<Language>
{
protected:
    void TearDown() override
    {
        m_program.terminate();
        m_program.waitForFinished(5000);
    }

    // The program as a user of that language starts it: no LC_ALL, as Debian's sessions set.
    void startProgram(const Language &language)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.insert(QStringLiteral("LANGUAGE"), QLatin1String(language.language));
        environment.insert(QStringLiteral("LANG"), QLatin1String(language.lang));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
        ASSERT_TRUE(m_program.waitForStarted());
        X11Test::pump(1500);
    }

    // The menu that `brimlark --show-menu` opens, as a screen reader hears it show.
    QJsonObject showMenu()
    {
        QProcess screenReader;
        screenReader.start(QStringLiteral("/usr/bin/python3"),
                           { QStringLiteral(BRIMLARK_SCREEN_READER) });
        QJsonObject menu;
        const auto hear = [&](const char *kind) {
            while (screenReader.canReadLine()) {
                const QJsonObject line = QJsonDocument::fromJson(screenReader.readLine()).object();
                if (line[QStringLiteral("event")].toString() == QLatin1String(kind)) {
                    menu = line;
                    return true;
                }
            }
            return false;
        };
        if (waitUntil([&] { return hear("listening"); }, 10000)) {
            menu = {};
            X11Test::run(QStringLiteral(BRIMLARK_PROGRAM), { QStringLiteral("--show-menu") });
            waitUntil([&] { return hear("menu"); }, 5000);
        }
        screenReader.terminate();
        screenReader.waitForFinished(5000);
        return menu;
    }

    // Every name and text shown, for checks that do not care which widget shows them.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const AccessibleTree::Node &node : AccessibleTree::read(m_program.processId()))
            texts << node.name << node.text.value_or(QString());
        texts.removeAll(QString());
        return texts;
    }

    QProcess m_program;
};

TEST_P(InterfaceLanguageX11Test, TheTrayMenuAndTheActionsWindowSpeakTheUsersLanguage)
{
    const Language &language = GetParam();
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-language-test")));
    startProgram(language);
    X11Test::moveMouse({ 300, 200 });
    const QJsonObject menu = showMenu();
    ASSERT_FALSE(menu.isEmpty()) << "no popup menu showed";
    EXPECT_EQ(menu[QStringLiteral("name")].toString(), language.menuName);
    QStringList entries;
    for (const QJsonValue &child : menu[QStringLiteral("children")].toArray()) {
        if (child[QStringLiteral("role")].toString() == QLatin1String("menu item"))
            entries << child[QStringLiteral("name")].toString();
    }
    EXPECT_EQ(entries, language.menuEntries);
    X11Test::saveScreenshot(QStringLiteral("tray-menu-%1").arg(QLatin1String(language.language)));

    // The first entry's access key of that language opens the actions window.
    X11Test::xdotool(
        { QStringLiteral("key"),
          language.menuEntries.at(3).contains(u'v') ? QStringLiteral("v") : QStringLiteral("g") });
    const QString title = QStringLiteral("^%1$").arg(language.actionsWindowTitle);
    ASSERT_TRUE(waitUntil([&] { return !X11Test::visibleWindowsNamed(title).isEmpty(); }, 5000))
        << "no window named " << language.actionsWindowTitle.toStdString();
    QStringList texts;
    waitUntil(
        [&] {
            texts = shownTexts();
            return texts.contains(language.actionsWindowTexts.constLast());
        },
        5000);
    for (const QString &expected : language.actionsWindowTexts)
        EXPECT_TRUE(texts.contains(expected))
            << expected.toStdString() << " is not among " << texts.join(u'|').toStdString();
    X11Test::saveScreenshot(
        QStringLiteral("actions-window-%1").arg(QLatin1String(language.language)));

    // The editor and the service sheet open over it with their access keys.
    for (const auto &[key, windowTitle, screenshot] :
         { std::tuple { language.addActionKey, language.editorTitle, "action-editor" },
           std::tuple { language.serviceKey, language.serviceTitle, "service-sheet" } }) {
        X11Test::xdotool({ QStringLiteral("key"), QLatin1String(key) });
        const QString pattern = QStringLiteral("^%1").arg(windowTitle);
        EXPECT_TRUE(
            waitUntil([&] { return !X11Test::visibleWindowsNamed(pattern).isEmpty(); }, 5000))
            << key << " opened no window named " << windowTitle.toStdString();
        X11Test::pump(300);
        X11Test::saveScreenshot(QStringLiteral("%1-%2").arg(QLatin1String(screenshot),
                                                            QLatin1String(language.language)));
        X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        EXPECT_TRUE(waitUntil([&] { return X11Test::visibleWindowsNamed(pattern).isEmpty(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, InterfaceLanguageX11Test, testing::Values(german, french),
                         [](const testing::TestParamInfo<Language> &info) {
                             return std::string(info.param.name);
                         });

class GermanSessionX11Test : public InterfaceLanguageX11Test
{
};

TEST_F(GermanSessionX11Test, TheWelcomeWindowAndThePopupErrorAreGerman)
{
    // No key stored: the welcome window asks for one, and an action says where to set it.
    startProgram(german);
    ASSERT_TRUE(waitUntil(
        [&] {
            return !X11Test::visibleWindowsNamed(QStringLiteral("^Willkommen bei Brimlark$"))
                        .isEmpty();
        },
        5000))
        << "no German welcome window";
    const QStringList welcome = shownTexts();
    for (const char *expected :
         { "Speichern und fortfahren", "Verbindung testen", "API-Schlüssel",
           "Brimlark bei der Anmeldung starten", "API-Schlüssel bei OpenAI erhalten" })
        EXPECT_TRUE(welcome.contains(QString::fromUtf8(expected)))
            << expected << " is not among " << welcome.join(u'|').toStdString();
    X11Test::saveScreenshot(QStringLiteral("welcome-window-de"));
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    ASSERT_TRUE(waitUntil([&] {
        return X11Test::visibleWindowsNamed(QStringLiteral("^Willkommen bei Brimlark$")).isEmpty();
    }));

    X11Test::moveMouse({ 400, 300 });
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
    const QString error = QStringLiteral(
        "Kein API-Schlüssel eingerichtet. Klicken Sie im Systemabschnitt auf das Brimlark-Symbol, "
        "um Ihren API-Schlüssel festzulegen.");
    QStringList popup;
    EXPECT_TRUE(waitUntil(
        [&] {
            popup = shownTexts();
            return popup.contains(error);
        },
        10000))
        << popup.join(u'|').toStdString();
    EXPECT_TRUE(popup.contains(QStringLiteral("Antwort von Brimlark")));
    X11Test::saveScreenshot(QStringLiteral("popup-error-de"));
}

} // namespace
