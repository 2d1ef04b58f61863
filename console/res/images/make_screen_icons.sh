#!/bin/sh
# Draws the screens' icons (screen_NNN.png, 32 x 32, transparent) and the side menu bar's image
# lists (sidebar32.png and sidebar16.png, one cell per side bar item, on the mask colour) with
# ImageMagick. Each settings area has its own colour; a screen shows a short abbreviation of its
# name in it. Run it in this folder to write all the files again.
set -eu

FONT=DejaVu-Sans-Condensed-Bold
MASK='#0000cc'   # the side bar's mask colour, RGB(0, 0, 204)
CELLS=48         # cells in each side bar list

# Area colours.
SYSTEM='#3a6fc4'
EXTENSION='#2e8b3e'
COLINE='#c8691c'
SPEEDDIAL='#7b3fa8'
TRS='#b8282e'
ARS='#17808a'
DISA='#56606c'
UCD='#8a5a2b'
DOORPHONE='#a8327a'
VOICEMSG='#4b55b8'
CALLERID='#5a8a14'
SMS='#1f7fb8'
CHARGE='#8c7400'
SPARE='#8a8a8a'

# side bar cell | screen icon (- when none) | colour | abbreviation
TABLE="
0|228|$SYSTEM|DT
1|227|$SYSTEM|MN
2|229|$SYSTEM|NP
3|231|$SYSTEM|TS
4|230|$SYSTEM|AC
5|232|$SYSTEM|TM
6|233|$SYSTEM|SM
7|234|$SYSTEM|CC
8|235|$SYSTEM|PI
9|236|$SYSTEM|PS
10|237|$SYSTEM|DE
11|238|$EXTENSION|MN
12|239|$EXTENSION|FT
13|240|$EXTENSION|PT
14|241|$EXTENSION|FB
15|242|$EXTENSION|DSS
16|243|$EXTENSION|GR
17|244|$COLINE|LM
18|245|$COLINE|IO
19|246|$COLINE|DE
20|267|$COLINE|DRD
21|266|$COLINE|LC
22|247|$SPEEDDIAL|SD
23|248|$TRS|COS
24|249|$TRS|DN
25|250|$TRS|EX
26|226|$TRS|EM
27|251|$ARS|CM
28|252|$ARS|RP
29|253|$ARS|IB
30|254|$DISA|AA
31|255|$DISA|ST
32|256|$DISA|IP
33|257|$UCD|UCD
34|258|$DOORPHONE|RO
35|259|$DOORPHONE|OP
36|260|$VOICEMSG|MN
37|261|$VOICEMSG|OT
38|-|$SPARE|
39|262|$CALLERID|MN
40|263|$CALLERID|SLT
41|264|$CALLERID|CL
42|265|$SMS|SMS
43|284|$CHARGE|MN
44|285|$CHARGE|TT
45|286|$CHARGE|CT
46|287|$CHARGE|BG
47|-|$SPARE|
"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# icon SIZE COLOUR TEXT OUT: a rounded tile with a darker rim and the text in white.
icon() {
  size=$1 colour=$2 text=$3 out=$4
  last=$((size - 1))
  if [ "$size" -ge 32 ]; then
    radius=5 kern=0
    case ${#text} in 3) point=13 kern=-0.5 ;; *) point=15 ;; esac
  else
    radius=3 kern=0
    case ${#text} in 3) point=7 kern=-0.8 ;; *) point=8.5 ;; esac
  fi
  rim=$(convert xc:"$colour" -fill black -colorize 40% -depth 8 -format '#%[hex:p{0,0}]' info:)
  convert -size "${size}x${size}" xc:none \
    -fill "$colour" -stroke "$rim" -strokewidth 1 \
    -draw "roundrectangle 0.5,0.5 $((last - 1)).5,$((last - 1)).5 $radius,$radius" -stroke none \
    -font "$FONT" -pointsize "$point" -kerning "$kern" -fill white -gravity center -annotate +0+0 "$text" \
    -depth 8 "$out"
}

echo "$TABLE" | while IFS='|' read -r cell res colour text; do
  [ -n "$cell" ] || continue
  icon 32 "$colour" "$text" "$TMP/l$(printf %02d "$cell").png"
  icon 16 "$colour" "$text" "$TMP/s$(printf %02d "$cell").png"
  if [ "$res" != "-" ]; then
    cp "$TMP/l$(printf %02d "$cell").png" "screen_$res.png"
  fi
done

# The lists: the cells side by side, edges made hard so that the mask colour stays exact.
for list in l:32:sidebar32.png s:16:sidebar16.png; do
  prefix=${list%%:*} rest=${list#*:} size=${rest%%:*} out=${rest#*:}
  convert "$TMP/$prefix"*.png +append -channel A -threshold 50% +channel \
    -background "$MASK" -alpha remove -alpha off +repage -depth 8 -type TrueColor "$out"
  [ "$(identify -format %w "$out")" -eq $((CELLS * size)) ] || { echo "bad width: $out" >&2; exit 1; }
done
