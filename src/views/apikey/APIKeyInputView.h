#pragma once

#include <QDialog>

class APIKeyForm;
class KeychainManager;
class OpenAIAPIService;
class QPushButton;

// The API key sheet opened from the tray popover: shows the stored key masked once the keyring
// has answered, tests a typed key against the service (putting the previous key back when the
// test fails), saves it (Return) or removes it; the sheet closes once the key is stored.
// "Cancel" (Escape) leaves the store as it is. "Remove Key" shows while a key is stored. Its
// texts name the server the settings choose, which need not be OpenAI's.
class APIKeyInputView : public QDialog
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 400;

    APIKeyInputView(KeychainManager &keychain, OpenAIAPIService &service,
                    QWidget *parent = nullptr);

    APIKeyForm *form() const { return m_form; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    // Whether the keyring has answered the read of the stored key.
    bool hasReadStoredKey() const { return m_hasReadStoredKey; }

    QSize sizeHint() const override;

private:
    void save();
    void removeKey();
    void updateRemoveButton();

    KeychainManager &m_keychain;
    QPushButton *m_saveButton;
    APIKeyForm *m_form;
    QPushButton *m_removeButton;
    QPushButton *m_cancelButton;
    bool m_hasReadStoredKey = false;
    bool m_hasStartedJob = false;
};
