#!/usr/bin/env bash
# Installs a Brimlark .deb into a fresh Debian 12 root (debootstrap, then chroot) with apt, as a
# user would, and starts the program the way its launcher entry says, on a virtual display.
# Needs root and the Debian mirror. Usage: check-deb-on-debian12.sh PACKAGE.deb [MIRROR]
set -euo pipefail

package=$(realpath "$1")
mirror=${2:-http://deb.debian.org/debian}
((EUID == 0)) || { echo "check-deb: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "check-deb: apt-get install debootstrap" >&2; exit 1; }

root=$(mktemp -d /var/tmp/brimlark-debian12.XXXXXX)
cleanup() {
  # The program and the display are gone by now; unmount before removing anything.
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "check-deb: debootstrap bookworm into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -20 "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$package" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "check-deb: apt install $(basename "$package") (and its dependencies)"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  "/tmp/$(basename "$package")" >/dev/null
in_root dpkg -s brimlark | grep -E '^(Status|Version):'

echo "check-deb: every library resolves"
if in_root ldd /usr/bin/brimlark | grep 'not found'; then exit 1; fi
in_root brimlark --version

# A virtual display of its own, only for this check.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  xvfb xauth >/dev/null
entry=/usr/share/applications/org.brimlark.Brimlark.desktop
exec_line=$(sed -n 's/^Exec=//p' "$root$entry" | head -1)
echo "check-deb: starting '$exec_line' from $entry on a virtual display"
cat >"$root/tmp/launch.sh" <<EOF
set -eu
export XDG_RUNTIME_DIR=\$(mktemp -d) QT_QPA_PLATFORM=xcb
$exec_line > /tmp/brimlark.out 2>&1 &
program=\$!
for _ in \$(seq 50); do
  [ -S "\$XDG_RUNTIME_DIR/brimlark/instance.socket" ] && break
  sleep 0.2
done
kill -0 \$program
echo "check-deb: the program runs (pid \$program); asking it to quit"
brimlark --quit
wait \$program
echo "check-deb: it quit with status \$?"
EOF
in_root xvfb-run --auto-servernum sh /tmp/launch.sh || {
  echo "check-deb: the program did not run; it printed:"
  cat "$root/tmp/brimlark.out"
  exit 1
}
echo "check-deb: passed"
