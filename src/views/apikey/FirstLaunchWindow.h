#pragma once

#include "views/apikey/FirstLaunchAPIKeyView.h"

#include <QDialog>

// The welcome window shown at launch while no API key is stored: titled and closable, centred,
// holding FirstLaunchAPIKeyView, as large as its rows need (450 × 400 at least). A dialog, so
// that Return saves and Escape closes it. It deletes itself when closed.
class FirstLaunchWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FirstLaunchWindow(FirstLaunchAPIKeyView::Services services);

    FirstLaunchAPIKeyView *form() const { return m_form; }
    // Shows the window centred, in front, with the focus in the key field.
    void present();

private:
    FirstLaunchAPIKeyView *m_form;
};
