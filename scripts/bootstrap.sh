#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the program and the tests need; with
# --program only those that building and running the program need (make run, install, deb).
# Only what is missing is installed, so a second run installs nothing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config librsvg2-bin dpkg-dev
  # toolkit and libraries
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  # the translations: lupdate and lrelease with their CMake commands, and Qt's own catalogues
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libxcb1-dev libxcb-xtest0-dev libxcb-xinput-dev libxcb-xfixes0-dev libxcb-keysyms1-dev
  libxkbcommon-dev libxkbcommon-x11-dev libwayland-dev qt6-wayland
  qtkeychain-qt6-dev libsecret-1-0
  libtesseract-dev libleptonica-dev tesseract-ocr-eng
  libmd4c-dev libicu-dev nlohmann-json3-dev libsimdjson-dev
)
[[ "${1:-}" == "--program" ]] || packages+=(
  clang-format
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev tesseract-ocr valgrind
  xvfb openbox trayer xdotool xclip xterm x11-utils dbus dbus-x11 gnome-keyring libsecret-tools
  chromium mousepad lxterminal xwayland x11-xserver-utils
  python3 openssl imagemagick strace
  sway wl-clipboard wtype grim xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
  pipewire python3-dbus python3-gi
  at-spi2-core gir1.2-atspi-2.0
  kwin-wayland xdg-desktop-portal-kde qtwayland5 plasma-wayland-protocols
  # the QML components of KDE's portal dialogs, its screenshots included
  plasma-workspace
  gnome-shell xdg-desktop-portal-gnome
  at-spi2-core gir1.2-atspi-2.0 xfce4-panel
  # fuzzing (libFuzzer with its sanitizer runtimes) and the sanitizer build
  clang libclang-rt-14-dev
  # packaging checks
  desktop-file-utils appstream man-db lintian libglib2.0-bin devscripts
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  echo "bootstrap: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
sudo=()
((EUID == 0)) || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
