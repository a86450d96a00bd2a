#!/usr/bin/env bash
# What the loader does when korvane starts: Qt's print support, the workbook writer and
# the crypto library behind it, and Qt's help engine with its database driver belong to
# the print and export module (loaded at the first such command or F1), which lies next to
# the program, loads with every library it needs, and shows only its factory.
# Usage: startup-libraries.sh PATH_TO_KORVANE
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

loaded=$(env LD_TRACE_LOADED_OBJECTS=1 "$program")
for lib in libQt6PrintSupport libxlsxwriter libcrypto libcups libQt6Help libQt6Sql; do
  if grep -q "$lib" <<<"$loaded"; then fail "$lib is loaded at start"; fi
done
grep -q libQt6Widgets <<<"$loaded" || fail "the list of loaded libraries is not the loader's"

module=$(dirname "$program")/korvane-services.so
[ -f "$module" ] || fail "no module at $module"
if ldd "$module" | grep -q "not found"; then ldd "$module"; fail "the module misses a library"; fi
# (Names with two leading underscores belong to the compiler's runtimes, as in a
# sanitizer build.)
exported=$(nm -D --defined-only "$module" | awk '{print $3}' | grep -v '^__' || true)
[ "$exported" = korvane_create_services ] || fail "the module exports: $exported"
echo "start-up libraries ok: $(grep -c '=>' <<<"$loaded") libraries"
