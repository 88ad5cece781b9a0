#!/usr/bin/env bash
# The Windows zip as a user gets it, unpacked: the files it holds; README.txt
# (CR LF, one screen, its cmd.exe example runs); vardelk.exe and
# vardelk-diff.exe stripped and carrying the project's version resource;
# vardelk-diff.exe on the examples; and examples\compare-all.cmd run by wine's
# cmd.exe over a table of cases.
#   windows-zip.sh BUILD_DIR SOURCE_DIR
# BUILD_DIR holds vardelk-VERSION-win64.zip, VERSION that of project() in
# SOURCE_DIR/CMakeLists.txt. Runs wine as .ci/windows-test.sh sets it up
# (WINEPREFIX, WINEDEBUG, a wine server running); WINE names the loader.
set -euo pipefail
build=$1
src=$2
wine=${WINE:-/usr/lib/wine/wine64}
objdump=x86_64-w64-mingw32-objdump
# Stripped, the .exe is about 290 KB; with the debug sections of the static
# runtime it was 920 KB.
max_exe_bytes=$((512 * 1024))

version=$(sed -n 's/^project(vardelk VERSION \([0-9.]*\)[ )].*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in $src/CMakeLists.txt" >&2; exit 1; }
zip=$(cd "$build" && pwd -P)/vardelk-$version-win64.zip
[ -f "$zip" ] || { echo "no $zip: run make windows first" >&2; exit 1; }

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  printf 'FAIL: %s\n' "$1"
  [ $# -lt 2 ] || printf '%s\n' "$2" | sed 's/^/  | /'
}
# check NAME EXPECTED ACTUAL
check() { if [ "$2" = "$3" ]; then pass; else fail "$1" "expected: $2"$'\n'"got:      $3"; fi; }
# Text with each line ending in CR LF, as cmd.exe and the tool write it.
crlf() { [ -z "$1" ] || printf '%s\n' "$1" | sed 's/$/\r/'; }
# Text with its CRs and other unprinted characters shown.
shown() { printf '%s' "$1" | od -An -c; }

# Wine starts its services with the first program of a server; started here,
# they hold no output pipe of a test open.
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
windir="Z:$(cd "$dir" && pwd -P | tr / '\\')"
(cd "$dir" && cmake -E tar xf "$zip")
stage=$dir/vardelk-$version-win64
[ -d "$stage" ] || { echo "$zip holds no folder vardelk-$version-win64" >&2; exit 1; }

# --- What the zip holds.
check "the zip's folder" \
  "CHANGELOG.md LICENSE README.md README.txt examples vardelk-diff.exe vardelk-diff.schema.json vardelk.exe" \
  "$(cd "$stage" && LC_ALL=C ls -A | tr '\n' ' ' | sed 's/ $//')"
missing=
for f in README.md board-a.alt board-b.alt board.net board.wrl compare-all.cmd compare-all.sh; do
  [ -f "$stage/examples/$f" ] || missing="$missing $f"
done
check "the examples the zip holds (missing:$missing)" "" "$missing"
check "templates left out of the zip" "" "$(cd "$stage" && find . -name '*.in')"

# --- README.txt: CR LF line ends, one screen, the version, an example that runs.
readme=$stage/README.txt
check "README.txt: lines without CR LF" 0 "$(grep -c $'[^\r]$\|^$' "$readme" || true)"
[ "$(tail -c 2 "$readme" | od -An -c | tr -d ' ')" = '\r\n' ] && pass ||
  fail "README.txt ends with CR LF"
lines=$(wc -l <"$readme")
widest=$(tr -d '\r' <"$readme" | awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }')
[ "$lines" -le 24 ] && pass || fail "README.txt has $lines lines, more than a screen (24)"
[ "$widest" -le 80 ] && pass || fail "README.txt has a line of $widest columns, more than 80"
check "README.txt's title" "vardelk $version for Windows" "$(head -n 1 "$readme" | cut -d ' ' -f 1-4)"
example=$(tr -d '\r' <"$readme" | sed -n 's/^ *cmd\.exe: *//p')
shown=$(tr -d '\r' <"$readme" | sed -n 's/^ *PowerShell: *//p')
check "README.txt's PowerShell example is its cmd.exe example" ".\\vardelk.exe ${example#vardelk }" \
  "$shown"
# Differences found: the status is 0, as README.txt says.
read -ra words <<<"$example"
status=0
out=$(cd "$stage" && "$wine" cmd /c "${words[@]}" </dev/null 2>&1) || status=$?
check "README.txt's example ($example): status" 0 "$status"
case $out in
  *" Error 1 netlist"*) pass ;;
  *) fail "README.txt's example reports the differences" "$out" ;;
esac

# --- vardelk.exe and vardelk-diff.exe: stripped, with the version resource of
# the project.
four=$version
while [ "$(printf '%s' "$four" | tr -cd . | wc -c)" -lt 3 ]; do four=$four.0; done
copyright=$(grep -m 1 '^Copyright ' "$src/LICENSE")
for program in vardelk vardelk-diff; do
  exe=$stage/$program.exe
  size=$(stat -c %s "$exe")
  [ "$size" -le "$max_exe_bytes" ] && pass || fail "$program.exe is $size bytes, more than $max_exe_bytes"
  check "$program.exe's debug sections" "" "$("$objdump" -h "$exe" | awk '$2 ~ /^\.debug/ { print $2 }')"
  # The .rsrc section read back from the .exe as UTF-16 units: the fixed
  # versions after the signature 0xFEEF04BD, and each string of the version
  # resource as KEY=VALUE (a key and its value are runs of printable units
  # between NULs and the lengths and types of the entries).
  resource=$("$objdump" -s -j .rsrc "$exe" | awk '
    function hex(s) { return index("0123456789abcdef", substr(s, 1, 1)) * 16 + index("0123456789abcdef", substr(s, 2, 1)) - 17 }
    /^Contents of section/ { on = 1; next }
    on && /^ [0-9a-f]+ / {
      h = substr($0, length($1) + 3, 35); gsub(/ /, "", h)
      for (i = 1; i + 3 <= length(h); i += 4) u[++n] = hex(substr(h, i + 2, 2)) * 256 + hex(substr(h, i, 2))
    }
    END {
      for (i = 1; i + 11 <= n; i++)
        if (u[i] == 1213 && u[i + 1] == 65263) {
          print "fixed FileVersion=" u[i + 5] "." u[i + 4] "." u[i + 7] "." u[i + 6]
          print "fixed ProductVersion=" u[i + 9] "." u[i + 8] "." u[i + 11] "." u[i + 10]
        }
      t = ""; k = 0
      for (i = 1; i <= n; i++) {
        if (u[i] >= 32 && u[i] < 127) { t = t sprintf("%c", u[i]); continue }
        if (t != "") run[++k] = t
        t = ""
      }
      for (j = 1; j < k; j++)
        if (run[j] ~ /^(FileDescription|FileVersion|InternalName|LegalCopyright|OriginalFilename|ProductName|ProductVersion)$/)
          print run[j] "=" run[j + 1]
    }') || true
  for want in "fixed FileVersion=$four" "fixed ProductVersion=$four" "FileVersion=$version" \
    "ProductVersion=$version" "ProductName=vardelk" "OriginalFilename=$program.exe" \
    "InternalName=$program" "LegalCopyright=$copyright"; do
    key=${want%%=*}
    check "$program.exe's version resource: $key" "$want" \
      "$(printf '%s\n' "$resource" | grep -m 1 "^$key=" || true)"
  done
  case $resource in
    *$'\n'FileDescription=$program:\ ?*) pass ;;
    *) fail "$program.exe's version resource: a FileDescription" "$resource" ;;
  esac
done

# --- vardelk-diff.exe on the examples, from the zip's folder: the report with
# CR LF, status 1 (different).
status=0
out=$(cd "$stage" && "$wine" vardelk-diff.exe examples\\board-a.alt examples\\board-b.alt \
  </dev/null 2>&1) || status=$?
check "vardelk-diff.exe on the examples: status" 1 "$status"
expected=$(cat "$src/tests/release/expected/diff-a-b.out")
check "vardelk-diff.exe on the examples: report" "$(shown "$(crlf "$expected")")" "$(shown "$out")"

# --- examples\compare-all.cmd under cmd.exe, in the unpacked examples folder,
# which runs the vardelk.exe above it.
ex=$stage/examples
check "compare-all.cmd: lines without CR LF" 0 "$(grep -c $'[^\r]$\|^$' "$ex/compare-all.cmd" || true)"
cd "$ex"
win="Z:$(pwd -P | tr / '\\')"
status=0
"$wine" ../vardelk.exe -tn board.net board-net.alt </dev/null >/dev/null || status=$?
check "converting board.net for the table" 0 "$status"
printf 'NETS\r\n' >empty.alt
cp empty.alt empty2.alt
cp board-b.alt 'b (2) & more.alt'
mkdir "$dir/solo"
cp compare-all.cmd "$dir/solo/"
# A TEMP in which no folder can be made (a file), set by a script that hands
# over to compare-all.cmd (wine's call would not pass its status on).
touch "$dir/a-file"
printf '@set "TEMP=%s\\a-file"\r\n@"%s\\examples\\compare-all.cmd" %%*\r\n' "$windir" \
  "$windir\\vardelk-$version-win64" >"$dir/no-temp.cmd"
# The folders of compare-all.cmd in the TEMP of each user of the prefix.
temp_folders() {
  (cd "${WINEPREFIX:-$HOME/.wine}/drive_c/users" && ls -d ./*/Temp/vardelk-compare-all-* 2>/dev/null) || true
}
temp_before=$(temp_folders)

# row NAME STATUS STDOUT STDERR [ARG...]: runs compare-all.cmd with the ARGs;
# its status, standard output and standard error are exactly STATUS, STDOUT
# and STDERR (CR LF added). SCRIPT, when set, names another script to run.
row() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 4
  local status=0 out
  out=$("$wine" cmd /c "${SCRIPT:-compare-all.cmd}" "$@" </dev/null 2>"$dir/err") || status=$?
  check "compare-all.cmd, $name: status" "$want_status" "$status"
  check "compare-all.cmd, $name: output" "$(shown "$(crlf "$want_out")")" "$(shown "$out")"
  check "compare-all.cmd, $name: standard error" "$(shown "$(crlf "$want_err")")" \
    "$(shown "$(cat "$dir/err")")"
}
row "equal" 0 "equal: board-net.alt" "" board-a.alt board-net.alt
row "differing" 1 "differs: board-b.alt" "" board-a.alt board-b.alt
row "0 nets (netlist equal 0 nets!)" 1 "no nets: empty2.alt
 warning: no nets in file $win\\empty.alt
 warning: no nets in file $win\\empty2.alt" "" empty.alt empty2.alt
row "a file without nets" 1 "no nets: empty.alt
 warning: no nets in file $win\\empty.alt" "" board-a.alt empty.alt
row "trouble (unreadable file)" 1 "trouble: missing.alt
 error read file $win\\missing.alt" "" board-a.alt missing.alt
row "no arguments" 2 "" "usage: compare-all.cmd reference.alt file.alt..."
row "a reference alone" 0 "" "" board-a.alt
row "the reference again" 1 "usage error: board-a.alt" "" board-a.alt board-a.alt
row "a pattern matching no file" 1 "trouble: none\\*.alt
 error read file $win\\none\\*.alt" "" board-a.alt 'none\*.alt'
row "a name with blanks, & and parentheses" 1 "differs: b (2) & more.alt" "" board-a.alt 'b (2) & more.alt'
row "several files, in their order" 1 "equal: board-net.alt
differs: board-b.alt
no nets: empty.alt
 warning: no nets in file $win\\empty.alt
trouble: missing.alt
 error read file $win\\missing.alt
usage error: board-a.alt" "" board-a.alt board-net.alt board-b.alt empty.alt missing.alt board-a.alt
# A copy with no vardelk.exe in the folder above runs the one on PATH.
WINEPATH="$windir\\vardelk-$version-win64" SCRIPT="$windir\\solo\\compare-all.cmd" \
  row "vardelk from PATH" 0 "equal: board-net.alt" "" board-a.alt board-net.alt
SCRIPT="$windir\\no-temp.cmd" row "no folder in TEMP" 2 "" \
  "compare-all.cmd: no folder could be made in $windir\\a-file" board-a.alt board-b.alt
# Each run above took its folder in TEMP away again.
check "compare-all.cmd's folders left in TEMP" "$temp_before" "$(temp_folders)"

echo "windows-zip: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
