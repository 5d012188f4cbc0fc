#!/bin/sh
# Makes the chapter's sounds (demo/update/Assets/ABResources/ACB/): the music loop of the
# chapter (BGM_Chapter.acb, synthesised here) and the voice lines of the dialogue
# (Vocal_Chapter.acb, spoken by espeak-ng, one cue per line: the cue names are those the
# dialogue's script gives its lines). Needs python3, espeak-ng and vorbis-tools (scripts/bootstrap
# installs them). Run from anywhere: scripts/chapter-art/sounds.sh
set -e
cd "$(dirname "$0")/../.."
ACB=demo/update/Assets/ABResources/ACB
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$ACB/BGM_Chapter.acb" "$ACB/Vocal_Chapter.acb"
python3 - "$TMP/loop.wav" <<'PY'
import math, struct, sys, wave

rate = 22050
# A slow minor progression, a soft plucked arpeggio over a held bass; whole bars so it loops.
bars = [(110, [220, 261.63, 329.63, 261.63]), (87.31, [174.61, 220, 261.63, 220]),
        (98, [196, 246.94, 293.66, 246.94]), (82.41, [164.81, 207.65, 246.94, 207.65])]
out = []
for bass, arpeggio in bars:
    for _ in range(2):
        for f in arpeggio:
            for i in range(int(0.375 * rate)):
                t = i / rate
                env = min(1, i / 300) * math.exp(-2.2 * t)
                n = len(out) / rate
                out.append(0.22 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
                           + 0.1 * math.sin(2 * math.pi * bass * n))
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1)
w.setsampwidth(2)
w.setframerate(rate)
w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in out))
w.close()
PY
oggenc -Q -q 0 -o "$ACB/BGM_Chapter.acb/loop.ogg" "$TMP/loop.wav"
cat > "$ACB/BGM_Chapter.acb/cues.json" <<'EOF'
{"category": "music",
 "cues": [{"name": "Mist", "file": "loop.ogg", "loop": true}]}
EOF

# The voice lines: cue, voice (Rin lower, Asumi higher), text.
CUES=""
while IFS='|' read -r cue voice text; do
    [ -n "$cue" ] || continue
    espeak-ng -v "$voice" -s 165 -w "$TMP/$cue.wav" "$text"
    oggenc -Q -q 0 --resample 22050 -o "$ACB/Vocal_Chapter.acb/$cue.ogg" "$TMP/$cue.wav"
    CUES="$CUES${CUES:+,
          }{\"name\": \"$cue\", \"file\": \"$cue.ogg\"}"
done <<'EOF'
rin_gate|en+m3|The mist is getting thicker. Is this the old gate?
asumi_lantern|en+f3|Yes! Since the lantern went out, the gate has stayed shut.
rin_clue|en+m3|Did the keeper leave anything behind?
asumi_bell|en+f3|Father said the wick is hidden in the bell tower. But something moves in the mist.
rin_calm|en+m3|Don't be afraid. I'm here.
asumi_ask|en+f3|So, do we go in now, or wait for the mist to clear?
rin_enter|en+m3|We go now. The lantern cannot wait.
asumi_enter|en+f3|Right! Stay close to me.
rin_wait|en+m3|Let's wait, and watch what moves in the mist.
asumi_wait|en+f3|They have seen us!
asumi_ambush|en+f3|Look out! Mist wraiths!
asumi_touch|en+f3|Hee hee!
EOF
printf '{"category": "voice",\n "cues": [%s]}\n' "$CUES" > "$ACB/Vocal_Chapter.acb/cues.json"
