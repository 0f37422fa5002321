// A front application for the X11 tests: one window with a text field that has the focus.
// It reports on standard output, one line each: "ready" once the field has the focus, and
// "text:<text>" whenever the field's text changes ("interrupt" in terminal mode, see below).
//
// Options: --text T (the field's text), --select (select all of it), --clipboard-html H and
// --clipboard-text T (put both on the clipboard at start), --terminal (act like a terminal:
// Control+Shift+C copies, Control+C reports "interrupt" and copies nothing), --grab-hotkey
// KEYCODE:MODIFIERS (hold a system-wide grab of that combination, like another program's
// global shortcut). Start with -name to choose the WM_CLASS instance name.

#include "platform/HotkeyGrabs.h"
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

namespace {

void report(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class Field : public QLineEdit
{
public:
    explicit Field(bool isTerminal)
        : m_isTerminal(isTerminal)
    { }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_isTerminal && event->key() == Qt::Key_C
            && (event->modifiers() & Qt::ControlModifier)) {
            if (event->modifiers() & Qt::ShiftModifier)
                copy();
            else
                report(QStringLiteral("interrupt"));
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    bool m_isTerminal;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption text(QStringLiteral("text"), QString(), QStringLiteral("text"));
    const QCommandLineOption select(QStringLiteral("select"));
    const QCommandLineOption html(QStringLiteral("clipboard-html"), QString(),
                                  QStringLiteral("html"));
    const QCommandLineOption plain(QStringLiteral("clipboard-text"), QString(),
                                   QStringLiteral("text"));
    const QCommandLineOption terminal(QStringLiteral("terminal"));
    const QCommandLineOption grab(QStringLiteral("grab-hotkey"), QString(),
                                  QStringLiteral("combo"));
    parser.addOptions({ text, select, html, plain, terminal, grab });
    parser.process(app);

    if (parser.isSet(grab)) {
        const QStringList parts = parser.value(grab).split(QLatin1Char(':'));
        const HotkeyCombo combo { quint16(parts.value(0).toUInt()), parts.value(1).toULongLong() };
        PlatformServices::shared().hotkeyGrabs().setGrabs({ combo });
    }
    if (parser.isSet(html) || parser.isSet(plain)) {
        auto *mime = new QMimeData;
        if (parser.isSet(html))
            mime->setHtml(parser.value(html));
        if (parser.isSet(plain))
            mime->setText(parser.value(plain));
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    Field field(parser.isSet(terminal));
    field.setWindowTitle(QStringLiteral("Brimlark front app"));
    field.setText(parser.value(text));
    field.resize(480, 60);
    field.move(200, 200);
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [](const QString &value) { report(QStringLiteral("text:") + value); });
    field.show();
    field.activateWindow();
    const bool shouldSelect = parser.isSet(select);
    auto *poll = new QTimer(&field);
    QObject::connect(poll, &QTimer::timeout, &field, [&field, poll, shouldSelect] {
        if (!field.isActiveWindow() || !field.hasFocus())
            return;
        poll->stop();
        if (shouldSelect)
            field.selectAll();
        else
            field.deselect();
        report(QStringLiteral("ready"));
    });
    poll->start(20);
    return app.exec();
}
