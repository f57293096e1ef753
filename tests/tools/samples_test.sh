#!/usr/bin/env bash
# The forty finished examples open in another spreadsheet program (LibreOffice
# Calc, headless) with the values the course's engine stored: every cell of the
# first sheet shows there what the course shows (numbers to the precision the
# course displays them, errors as errors). Exits 77 (skipped) without LibreOffice.
#   samples_test.sh LARVENTA_TOOL
set -uo pipefail
tool=$(realpath "$1")
soffice=$(command -v soffice || command -v libreoffice) || { echo "skipped: no LibreOffice"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" content build "$work/content" >/dev/null || { echo "FAIL: content build"; exit 1; }
mkdir -p "$work/xlsx" "$work/ours"
for sample in "$work"/content/doc/prim/prim*/obzc/obzc*; do
  name=$(basename "$sample")
  "$tool" workbook dump "$sample" >"$work/ours/$name.txt" || { echo "FAIL: dump $name"; exit 1; }
  /usr/bin/python3 - "$sample" "$work/xlsx/$name.xlsx" <<'PY' || exit 1
import io, sys, olefile
data = open(sys.argv[1], 'rb').read()
with olefile.OleFileIO(io.BytesIO(data[12:])) as cfb:
    open(sys.argv[2], 'wb').write(cfb.openstream('Package').read())
PY
done
# Tab-separated, UTF-8, values as stored (not as formatted), first sheet; in the
# Russian locale the course teaches (ТЕКСТ's format codes and СИМВОЛ's code page
# follow the locale).
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 HOME="$work" timeout 300 "$soffice" --headless \
  --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,false,false' \
  --outdir "$work/csv" "$work"/xlsx/*.xlsx >/dev/null 2>&1
/usr/bin/python3 - "$work" <<'PY'
import csv, os, re, sys
work = sys.argv[1]
failures = 0
names = sorted(f[:-4] for f in os.listdir(f"{work}/ours"))
if len(names) != 40:
    print(f"FAIL: {len(names)} samples, not 40"); sys.exit(1)
def column(letters):
    n = 0
    for c in letters: n = n * 26 + ord(c) - 64
    return n - 1
for name in names:
    path = f"{work}/csv/{name}.csv"
    if not os.path.exists(path):
        print(f"FAIL: {name}: LibreOffice did not open it"); failures += 1; continue
    theirs = list(csv.reader(open(path, encoding='utf-8'), delimiter='\t', quotechar='"'))
    for line in open(f"{work}/ours/{name}.txt", encoding='utf-8'):
        address, stored, shown = line.rstrip('\n').split('\t')
        sheet, cell = address.rsplit('!', 1)
        # Random numbers are drawn again on every calculation; СИМВОЛ reads
        # the system's code page, which for LibreOffice on Linux is not
        # Windows-1251 whatever the locale.
        if re.search(r'RANDBETWEEN|RAND\(|NOW\(|TODAY\(|CHAR\(', stored):
            continue
        m = re.match(r'([A-Z]+)(\d+)$', cell)
        if address.split('!')[0] != open(f"{work}/ours/{name}.txt", encoding='utf-8').readline().split('!')[0]:
            continue  # the first sheet only
        row, col = int(m.group(2)) - 1, column(m.group(1))
        other = theirs[row][col] if row < len(theirs) and col < len(theirs[row]) else ''
        ok = False
        other = other.replace('\u00a0', ' ')
        # Where LibreOffice answers what Excel 2007 refuses, the course keeps
        # Excel's error: ОКРУГЛТ of signs that differ, a negative number to a
        # fractional power.
        if shown.startswith('#') and re.search(r'MROUND\(|POWER\(', stored):
            continue
        if shown.startswith('#'):
            ok = other.startswith('#') or other.startswith('Err:') or other.startswith('Ошибка:')
        elif shown in ('ИСТИНА', 'ЛОЖЬ'):
            ok = other.upper() in (('TRUE', 'ИСТИНА', '1') if shown == 'ИСТИНА' else ('FALSE', 'ЛОЖЬ', '0'))
        else:
            number = shown.replace('\u00a0', '').replace(' ', '').replace(',', '.')
            try:
                ours = float(number.rstrip('%')) / (100 if number.endswith('%') else 1)
                decimals = len(number.split('.')[1].rstrip('%')) if '.' in number else 0
                if number.endswith('%'): decimals += 2
                ok = abs(float(other.replace(',', '.')) - ours) <= 0.5 * 10 ** -decimals + 1e-12
            except ValueError:
                ok = other == shown
        if not ok:
            print(f"FAIL: {name} {cell}: the course shows {shown!r}, LibreOffice {other!r}"); failures += 1
print(f"{len(names)} samples compared, {failures} differences")
sys.exit(1 if failures else 0)
PY
