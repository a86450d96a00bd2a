#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a temporary folder
# (the machine's own /usr stays untouched) and checks what a user gets.
# Usage: package-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
korvane_pid=
cleanup() {
  if [ -n "$korvane_pid" ]; then kill "$korvane_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/korvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single korvane_*.deb: ${debs[*]}"
deb=${debs[0]}

# The control data: the one version, dependencies found from the libraries, triggers.
info=$(dpkg-deb -f "$deb" Package Version Depends)
echo "$info"
grep -qx "Package: korvane" <<<"$info" || fail "package name"
version=$(sed -n 's/^project(Korvane VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
build_number=$(sed -n 's/^set(KORVANE_BUILD_NUMBER \([0-9]*\)).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
grep -qx "Version: $version.$build_number" <<<"$info" || fail "version $version.$build_number"
grep -q "^Depends: .*libqt6widgets6" <<<"$info" || fail "Qt dependency not found"
grep -q "libexpat1" <<<"$info" || fail "expat dependency not found"
# Qt's help engine reads the guide through Qt's SQLite driver, a plugin no library names.
grep -q "libqt6sql6-sqlite" <<<"$info" || fail "SQLite driver of the guide not found"
grep -q "^Depends: .*fonts-liberation2" <<<"$info" || fail "print font dependency not found"
dpkg-deb -e "$deb" "$work/control"
grep -q "activate-noawait /usr/share/mime/packages" "$work/control/triggers" || fail "triggers"

# The files: programs, the print and export module in the program's private library
# folder, entry, MIME type and icons, the guide (its help collection in the program's data
# folder, its pages as HTML in the documentation folder), all below /usr, nothing else
# of ours.
module=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/korvane/korvane-services.so
dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | LC_ALL=C sort >"$work/files"
LC_ALL=C sort >"$work/expected" <<LIST
./usr/bin/korvane
./usr/bin/korvane-cli
./usr/$module
./usr/share/applications/korvane.desktop
./usr/share/doc/korvane/changelog.gz
./usr/share/doc/korvane/copyright
$(cd "$(dirname "$0")/../../docs/hilfe" && ls *.html hilfe.css | sed 's|^|./usr/share/doc/korvane/hilfe/|')
$(cd "$build/src/app/hilfe/bilder" && ls *.png | sed 's|^|./usr/share/doc/korvane/hilfe/bilder/|')
./usr/share/korvane/hilfe/korvane.qch
./usr/share/korvane/hilfe/korvane.qhc
./usr/share/icons/hicolor/128x128/apps/korvane.png
./usr/share/icons/hicolor/16x16/apps/korvane.png
./usr/share/icons/hicolor/32x32/apps/korvane.png
./usr/share/icons/hicolor/48x48/apps/korvane.png
./usr/share/icons/hicolor/64x64/apps/korvane.png
./usr/share/man/man1/korvane-cli.1.gz
./usr/share/man/man1/korvane.1.gz
./usr/share/mime/packages/korvane.xml
LIST
diff -u "$work/expected" "$work/files" || fail "file list"

# Debian's own checks of the package: no error and no warning (information tags are
# shown, not failed on).
if command -v lintian >/dev/null; then
  lintian_status=0
  lintian --fail-on error,warning --display-info "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
  grep -v "root privileges" "$work/lintian" || true
  [ "$lintian_status" -eq 0 ] || fail "lintian ($lintian_status)"
else
  echo "lintian missing: the package is not checked by Debian's rules"
fi

root=$work/root
dpkg -x "$deb" "$root"
for program in bin/korvane bin/korvane-cli $module; do
  if readelf -S "$root/usr/$program" | grep -q '\.debug_info'; then fail "$program not stripped"; fi
done
# The print and export module loads from the package with the libraries it depends on,
# in the folder the program names relative to its own.
if ldd "$root/usr/$module" | grep -q "not found"; then
  fail "the print and export module misses a library"
fi
subdir=$(strings "$root/usr/bin/korvane" | grep -m1 -x "\.\./lib/.*korvane" || true)
[ -n "$subdir" ] && [ -f "$root/usr/bin/$subdir/korvane-services.so" ] ||
  fail "korvane looks for its module in bin/$subdir, the package has it in $module"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/korvane.desktop" || fail "desktop entry"
else
  echo "desktop-file-validate missing: the desktop entry is not validated"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$root/usr/share/mime/packages/korvane.xml" || fail "MIME package"
else
  echo "xmllint missing: the MIME package is not checked"
fi
grep -qx "Exec=korvane %f" "$root/usr/share/applications/korvane.desktop" || fail "Exec line"

"$root/usr/bin/korvane-cli" --help >"$work/help" || fail "korvane-cli --help"
grep -q "convert" "$work/help" || fail "korvane-cli --help output"
# The manual page names every command the program knows; the changelog names this version.
man_page=$(gzip -dc "$root/usr/share/man/man1/korvane-cli.1.gz" | sed 's/\\-/-/g')
for command in $(sed -n 's/^  korvane-cli \([a-z-]*\) .*/\1/p' "$work/help"); do
  grep -q "^\.BI\? \"$command " <<<"$man_page" || fail "korvane-cli.1 lacks the command $command"
done
gzip -dc "$root/usr/share/doc/korvane/changelog.gz" | head -n 1 |
  grep -q "^korvane ($version.$build_number) " || fail "changelog: no entry for $version.$build_number"

# The window program starts, with the package's entries visible as the system's.
home=$work/home
mkdir -p "$home"
env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_DIRS="$root/usr/share" KORVANE_HOME="$work/programm" \
  KORVANE_UPDATE_HOST=127.0.0.1:9 QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/korvane" -nosplash >"$work/korvane.log" 2>&1 &
korvane_pid=$!
for _ in $(seq 1 50); do
  [ -f "$home/.config/Dornhal Software Engineering/Korvane.ini" ] && break
  kill -0 "$korvane_pid" 2>/dev/null || { cat "$work/korvane.log"; fail "korvane ended at start"; }
  sleep 0.2
done
sleep 1
kill -0 "$korvane_pid" 2>/dev/null || { cat "$work/korvane.log"; fail "korvane ended"; }
kill "$korvane_pid"
wait "$korvane_pid" 2>/dev/null || true
korvane_pid=
[ -d "$work/programm/Daten" ] || fail "data folder not created"
grep -q "^Build=$build_number" "$home/.config/Dornhal Software Engineering/Korvane.ini" ||
  fail "build not registered"
[ ! -e "$home/.local/share/applications/korvane.desktop" ] ||
  fail "per-user copy of the installed entry"
echo "package ok: $(basename "$deb")"
