#include "views/about/AboutWindowController.h"

#include "views/about/AboutView.h"
#include "views/tray/BrimlarkIcon.h"
#include "views/widgets/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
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
    // A dialog, so that Return presses "Close" and Escape closes it, as in any dialog. Closing
    // only hides it: it is kept, and shown again where it was.
    auto *window = new QDialog(nullptr,
                               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                   | Qt::WindowCloseButtonHint);
    window->setWindowTitle(tr("About Brimlark"));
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
    window->adjustSize();
    WindowPlacement::centreOnScreen(*window, QGuiApplication::primaryScreen());
    m_window = window;
    window->show();
    window->raise();
    window->activateWindow();
}
