#include "views/apikey/FirstLaunchWindow.h"

#include "views/apikey/APIKeyForm.h"
#include "views/tray/BrimlarkIcon.h"
#include "views/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>

FirstLaunchWindow::FirstLaunchWindow(FirstLaunchAPIKeyView::Services services)
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_form(nullptr)
{
    setObjectName(QStringLiteral("FirstLaunchWindow"));
    setWindowTitle(tr("Welcome to Brimlark"));
    setWindowIcon(BrimlarkIcon::applicationIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // Writing false closes the window; writing true changes nothing.
    m_form = new FirstLaunchAPIKeyView(
        services,
        [this](bool isPresented) {
            if (!isPresented)
                close();
        },
        this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    // The window follows its rows, which grow with a test's result: it never squashes them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FirstLaunchWindow::present()
{
    adjustSize();
    WindowPlacement::centreOnScreen(*this, QGuiApplication::primaryScreen());
    show();
    raise();
    activateWindow();
    m_form->form()->keyField()->lineEdit()->setFocus();
}
