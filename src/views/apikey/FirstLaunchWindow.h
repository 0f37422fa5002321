#pragma once

#include <QWidget>

class FirstLaunchAPIKeyView;
class KeychainManager;
class OpenAIAPIService;

// The welcome window shown at launch while no API key is stored: 450 × 400, titled and
// closable only, centred, holding FirstLaunchAPIKeyView. It deletes itself when closed.
class FirstLaunchWindow : public QWidget
{
    Q_OBJECT
public:
    FirstLaunchWindow(KeychainManager &keychain, OpenAIAPIService &service);

    FirstLaunchAPIKeyView *form() const { return m_form; }
    // Shows the window centred, in front, with the focus.
    void present();

private:
    FirstLaunchAPIKeyView *m_form;
};
