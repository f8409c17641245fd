#!/usr/bin/env bash
# Runs the examples and a few variants of them with the programs of a build folder and keeps
# every file they write and what they show, with the time stamps blanked, in OUTDIR. Two such
# folders, made before and after a change, are compared with diff -r.
#   scripts/example_outputs.sh BUILD OUTDIR
set -uo pipefail
build=$(cd "$1" && pwd)
out=$2
src=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out" && mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, then the lines that replace the example's calculation (from CALC/DRAV/ISOP to END)
variant() {
  local base=$1 name=$2 body=$3
  sed '/^\(CALC\|DRAV\|ISOP\)/,$d' "$src/examples/$base.INP" > "$work/$name.INP"
  printf '%s\n' "$body" >> "$work/$name.INP"
}

cp -r "$src/examples/." "$work/"
variant DESIGN FILE 'CALC; VOC=1.0; NOX=0.12; CO=1.5; PRINT=TIN=30,TST=60; FILE[3]=O3,NO2,PAN;<
END'
variant DESIGN TAV8 'CALC; VOC=0.8; NOX=0.1; CO=1.2; PRINT=TAV=8;<
CALC; VOC=2.0; NOX=0.05;<
END'
variant DRAV DRAVLEV 'DRAV/BASE/O3=0.25, VOC=1.2, NOX=0.15, CO=1.5;
     FUTURE/DELN=-20;<
END'
variant DRAV DRAVTRY 'DRAV/BASE/O3=0.20, RATI=6.0, CO=1.0; EXT/TRYS=8;<
END'
variant ISOP ISOPS 'ISOP; VOC=1.5; NOX=0.2; CO=1.0; PLOT=O3; <
END'
sed -e 's/TZ=7/TZ=5/' -e 's/LAT=34.058/LAT=41.9/' -e 's/MONTH=6; DAY=21/MONTH=8; DAY=15/' \
  "$src/examples/DESIGN.INP" > "$work/CITY.INP"
variant DESIGN MASSE 'MASS=12,[VOC,1.0,90,80,70,60,50,50,50,50,50,50,45,40,
         NOX[46.0],0.12,40,30,25,20,18,18,18,20,20,20,20,18;<
CALC; VOC=1.0; NOX=0.12; CO=1.5;<
END'
sed -i '/^EMIS=/,/^CALC/{/^EMIS=/d;/NOX,0.10/d}' "$work/MASSE.INP"

cd "$work"
for run in DESIGN DRAV ISOP FILE TAV8 DRAVLEV DRAVTRY ISOPS CITY MASSE SPREAD; do
  "$build/tavro" "$run" > "$run.console" 2>&1
  echo "status $?" >> "$run.console"
done
"$build/tavro" -j 1 ISOP > ISOP-j1.console 2>&1; echo "status $?" >> ISOP-j1.console
cp ISOP.ISO ISOP-j1.ISO
"$build/tavro" ISOP > ISOP.console 2>&1; echo "status $?" >> ISOP.console
"$build/ganto" O3 ISOP < /dev/null > ganto.console 2>&1; echo "status $?" >> ganto.console
"$build/isodraw" O3 ISOP > isodraw.console 2>&1; echo "status $?" >> isodraw.console
for f in *.OUT *.PRN *.ISO *.svg *.console; do
  [ -f "$f" ] || continue
  # time stamps: mm/dd/yy hh:mm:ss
  sed -E 's#[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}#MM/DD/YY HH:MM:SS#g' "$f" > "$out/$f"
done
ls "$out" | wc -l
