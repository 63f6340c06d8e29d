#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix, then the program
# run from another folder headless with a short script (the first scene shows, the
# save is made in the data folder given); then the package's file list.
# Usage: install_test.sh BUILD_DIR install|package
set -euo pipefail
build=$1
what=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The listing must hold each of these (a package's paths start with ./usr/).
expect_files() {
  local list=$1 root=$2 bindir=$3
  for f in "$bindir/zwoop" share/zwoop/res/Push_Gold_0.png share/zwoop/res/ItemData.plist share/zwoop/icons/128.png \
           share/applications/zwoop.desktop share/metainfo/org.zwoop.Zwoop.metainfo.xml \
           share/icons/hicolor/48x48/apps/zwoop.png share/icons/hicolor/256x256/apps/zwoop.png \
           share/icons/hicolor/scalable/apps/zwoop.svg; do
    grep -qx "$root$f" "$list" || fail "$f is missing from the listing"
  done
  if grep -q "fonts/" "$list"; then fail "fonts are installed (they come from the system's packages)"; fi
}

case $what in
install)
  cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
  (cd "$tmp/prefix" && find . -type f -o -type l | sed 's|^\./||') >"$tmp/list"
  expect_files "$tmp/list" "" bin
  mkdir "$tmp/elsewhere"
  cd "$tmp/elsewhere"
  printf 'wait 0.5\nexpect "Argh"\nshot first.png\nquit\n' >s.txt
  # An installed program never falls back on the source tree: its assets come from the prefix.
  env -u ZWOOP_ASSETS "$tmp/prefix/bin/zwoop" --headless --script s.txt --data-dir "$tmp/data" >"$tmp/out" 2>&1 ||
    { cat "$tmp/out"; fail "the installed program failed"; }
  [ -s first.png ] || fail "no screenshot of the first scene"
  [ -s "$tmp/data/settings.sqlite" ] && [ -s "$tmp/data/dayEvents.plist" ] || fail "no save in the data folder"
  if grep -E "file: not found|cannot find" "$tmp/out"; then fail "assets not found"; fi
  # Every line in the log file and, through a pipe, on stderr.
  grep -q "イベントセーブ成功" "$tmp/data/zwoop.log" || fail "the log file lacks the development lines"
  grep -q "イベントセーブ成功" "$tmp/out" || fail "a pipe did not get every line"

  # A terminal shows warnings only, unless --verbose; the log file keeps every line.
  if command -v script >/dev/null; then
    printf 'wait 0.2\nquit\n' >t.txt
    tty() { script -qec "$tmp/prefix/bin/zwoop --headless --script t.txt --data-dir $tmp/data $*" /dev/null; }
    tty >"$tmp/quiet" || fail "the run on a terminal failed"
    if grep -q "leaderboard:" "$tmp/quiet"; then cat "$tmp/quiet"; fail "development lines on the terminal"; fi
    grep -q "leaderboard:" "$tmp/data/zwoop.log" || fail "the log file lacks the lines kept off the terminal"
    [ -s "$tmp/data/zwoop.log.1" ] || fail "the last run's log was not kept"
    tty --verbose >"$tmp/loud" || fail "the run with --verbose failed"
    grep -q "leaderboard:" "$tmp/loud" || fail "--verbose did not show every line"
  fi

  # A prefix with no assets of its own (so no fallback on the source tree either),
  # pointed at them through the environment.
  mkdir -p "$tmp/alone/bin" "$tmp/alone/share/zwoop/res"
  cp "$tmp/prefix/bin/zwoop" "$tmp/alone/bin/"
  ZWOOP_ASSETS="$tmp/prefix/share/zwoop" "$tmp/alone/bin/zwoop" --headless --script s.txt --data-dir "$tmp/data2" \
    >"$tmp/out2" 2>&1 || { cat "$tmp/out2"; fail "the program with ZWOOP_ASSETS failed"; }
  if grep -E "file: not found|cannot find" "$tmp/out2"; then fail "ZWOOP_ASSETS: assets not found"; fi
  ;;
package)
  command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || { echo "no dpkg-dev: skipped"; exit 77; }
  cpack --config "$build/CPackConfig.cmake" -B "$tmp" >/dev/null
  deb=$(ls "$tmp"/zwoop_*_amd64.deb)
  dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' >"$tmp/list"
  expect_files "$tmp/list" ./usr/ bin
  # The man page is made where help2man is installed (scripts/package sees to it).
  if [ "${ZWOOP_MAN_PAGE:-1}" = 1 ]; then grep -qx ./usr/share/man/man6/zwoop.6.gz "$tmp/list" || fail "no man page"; fi
  depends=$(dpkg-deb --field "$deb" Depends)
  for dep in fonts-mplus fonts-noto-cjk libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
             libsqlite3-0 libpugixml1v5; do
    [[ $depends == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
  done
  ;;
*) fail "usage: install_test.sh BUILD_DIR install|package" ;;
esac
echo ok
