#include "views/about/AboutWindowController.h"

#include "views/about/AboutView.h"
#include "views/tray/BrimlarkIcon.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

AboutWindowController::AboutWindowController(QObject *parent)
    : QObject(parent)
{ }

AboutWindowController::~AboutWindowController()
{
    delete m_window;
}

void AboutWindowController::showWindow()
{
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    auto *window = new QWidget(nullptr,
                               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                   | Qt::WindowCloseButtonHint);
    window->setWindowTitle(QStringLiteral("About Brimlark"));
    window->setWindowIcon(BrimlarkIcon::applicationIcon());
    window->setObjectName(QStringLiteral("AboutWindow"));
    const QPointer<AboutWindowController> self(this);
    auto *view = new AboutView(
        [self] {
            if (self && self->m_window)
                self->m_window->close();
        },
        window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A plain window has no default button of its own: Return goes to "Close" wherever the
    // focus is.
    for (const QKeySequence &key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto *shortcut = new QShortcut(key, window);
        connect(shortcut, &QShortcut::activated, view->closeButton(), &QPushButton::click);
    }
    window->adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    m_window = window;
    window->show();
    window->raise();
    window->activateWindow();
}
