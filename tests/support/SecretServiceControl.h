#pragma once

// Locks and unlocks the keyring's default collection over D-Bus, as a desktop session does at
// screen lock or login; for the gnome-keyring that testenv.py --keyring starts.
namespace SecretServiceControl {

bool lockDefaultCollection();
// Unlocks it again with the password testenv.py gave the keyring.
bool unlockDefaultCollection();

} // namespace SecretServiceControl
