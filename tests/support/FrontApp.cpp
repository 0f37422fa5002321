// A front application for the X11 tests: one window with a text field that has the focus.
// It reports on standard output, one line each: "ready" once the field has the focus, and
// "text:<text>" whenever the field's text changes ("interrupt" in terminal mode, see below).
//
// Options: --text T (the field's text), --select (select all of it), --clipboard-html H and
// --clipboard-text T (put both on the clipboard at start), --terminal (act like a terminal:
// Control+Shift+C copies, Control+C reports "interrupt" and copies nothing, Control+Shift+V
// pastes, Control+V reports "literal" and pastes nothing), --read-only (a field that takes no
// paste), --grab-hotkey
// KEYCODE:MODIFIERS (hold a system-wide grab of that combination, like another program's
// global shortcut), --show-lines T (show the lines of T in DejaVu Sans at --pixel-size N, 15 by
// default, dark on light or with --dark light on dark, below the field; "ready" then gives the
// lines' screen rectangle: "ready x y width height"), --log-keys (report "key:<key>" for every
// key press, e.g. "key:Esc"), --copy-delay MS (copy that long after the copy shortcut, as a
// busy application does; "copied" is reported after every copy of a selection), --at X,Y (where the
// window goes, 200,200 by default). Start with -name to choose the WM_CLASS instance name.

#include "platform/HotkeyGrabs.h"
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>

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
    Field(bool isTerminal, bool logsKeys, int copyDelay)
        : m_isTerminal(isTerminal)
        , m_logsKeys(logsKeys)
        , m_copyDelay(copyDelay)
    { }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_logsKeys)
            report(QStringLiteral("key:") + QKeySequence(event->key()).toString());
        if (m_isTerminal && event->key() == Qt::Key_C
            && (event->modifiers() & Qt::ControlModifier)) {
            if (event->modifiers() & Qt::ShiftModifier)
                copySelection();
            else
                report(QStringLiteral("interrupt"));
            return;
        }
        if (m_isTerminal && event->key() == Qt::Key_V
            && (event->modifiers() & Qt::ControlModifier)) {
            if (event->modifiers() & Qt::ShiftModifier)
                paste();
            else
                report(QStringLiteral("literal"));
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            copySelection();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    void copySelection()
    {
        QTimer::singleShot(m_copyDelay, this, [this] {
            if (!hasSelectedText())
                return;
            copy();
            report(QStringLiteral("copied"));
        });
    }

    bool m_isTerminal;
    bool m_logsKeys;
    int m_copyDelay;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A steady caret: screenshots taken moments apart show the same window.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QCommandLineParser parser;
    const QCommandLineOption text(QStringLiteral("text"), QString(), QStringLiteral("text"));
    const QCommandLineOption select(QStringLiteral("select"));
    const QCommandLineOption html(QStringLiteral("clipboard-html"), QString(),
                                  QStringLiteral("html"));
    const QCommandLineOption plain(QStringLiteral("clipboard-text"), QString(),
                                   QStringLiteral("text"));
    const QCommandLineOption terminal(QStringLiteral("terminal"));
    const QCommandLineOption readOnly(QStringLiteral("read-only"));
    const QCommandLineOption grab(QStringLiteral("grab-hotkey"), QString(),
                                  QStringLiteral("combo"));
    const QCommandLineOption lines(QStringLiteral("show-lines"), QString(), QStringLiteral("text"));
    const QCommandLineOption pixelSize(QStringLiteral("pixel-size"), QString(),
                                       QStringLiteral("pixels"), QStringLiteral("15"));
    const QCommandLineOption dark(QStringLiteral("dark"));
    const QCommandLineOption logKeys(QStringLiteral("log-keys"));
    const QCommandLineOption copyDelay(QStringLiteral("copy-delay"), QString(),
                                       QStringLiteral("milliseconds"), QStringLiteral("0"));
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("x,y"),
                                QStringLiteral("200,200"));
    parser.addOptions({ text, select, html, plain, terminal, readOnly, grab, lines, pixelSize, dark,
                        logKeys, copyDelay, at });
    parser.process(app);

    std::unique_ptr<PlatformServices> platform;
    if (parser.isSet(grab)) {
        platform = PlatformServices::create();
        const QStringList parts = parser.value(grab).split(QLatin1Char(':'));
        const HotkeyCombo combo { quint16(parts.value(0).toUInt()), parts.value(1).toULongLong() };
        platform->hotkeyGrabs().setGrabs({ combo });
    }
    if (parser.isSet(html) || parser.isSet(plain)) {
        auto *mime = new QMimeData;
        if (parser.isSet(html))
            mime->setHtml(parser.value(html));
        if (parser.isSet(plain))
            mime->setText(parser.value(plain));
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimlark front app"));
    auto *layout = new QVBoxLayout(&window);
    auto *field =
        new Field(parser.isSet(terminal), parser.isSet(logKeys), parser.value(copyDelay).toInt());
    field->setText(parser.value(text));
    field->setReadOnly(parser.isSet(readOnly));
    field->setMinimumSize(480, 60);
    layout->addWidget(field);
    QLabel *shown = nullptr;
    if (parser.isSet(lines)) {
        shown = new QLabel(parser.value(lines));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(parser.value(pixelSize).toInt());
        shown->setFont(font);
        shown->setAutoFillBackground(true);
        shown->setMargin(12);
        shown->setStyleSheet(parser.isSet(dark)
                                 ? QStringLiteral("color: #e8e8e8; background: #1e1e1e;")
                                 : QStringLiteral("color: #202020; background: #ffffff;"));
        layout->addWidget(shown);
    }
    const QStringList position = parser.value(at).split(QLatin1Char(','));
    window.move(position.value(0).toInt(), position.value(1).toInt());
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [](const QString &value) { report(QStringLiteral("text:") + value); });
    window.show();
    window.activateWindow();
    field->setFocus();
    const bool shouldSelect = parser.isSet(select);
    auto *poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, field, [field, shown, poll, shouldSelect] {
        if (!field->isActiveWindow() || !field->hasFocus())
            return;
        poll->stop();
        if (shouldSelect)
            field->selectAll();
        else
            field->deselect();
        if (!shown)
            return report(QStringLiteral("ready"));
        const QRect rectangle(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        report(QStringLiteral("ready %1 %2 %3 %4")
                   .arg(rectangle.x())
                   .arg(rectangle.y())
                   .arg(rectangle.width())
                   .arg(rectangle.height()));
    });
    poll->start(20);
    return app.exec();
}
