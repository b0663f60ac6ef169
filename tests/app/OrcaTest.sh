#!/usr/bin/env bash
# OrcaTest.sh DRILL
# The screen reader Orca reads the drill in Russian: on a session bus of its own and under a
# window manager, with speech-dispatcher's generic module writing each utterance into a file
# (and an ALSA null device for the sound it does not make), Orca started before the drill in
# the accessible mode says the frame, the heading's panel and the focused cell by its number,
# and after Space on the cell its verdict. Each key goes to Orca first: its own where-am-I key
# (KP_Enter, which the drill would take for Enter) does not press the next cell.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

run_on_own_session_bus "$0" "$@"
for tool in orca speech-dispatcher; do
  command -v "$tool" >/dev/null || give_up "$tool is not installed (scripts/install-deps.sh test)"
done

spoken=$scratch/spoken.txt
home=$scratch/home
mkdir -p "$home" "$scratch/speech/modules" "$scratch/speech-log"
printf 'pcm.!default { type null }\n' >"$home/.asoundrc"
cat >"$scratch/say.sh" <<SAY
#!/bin/sh
printf '%s\n' "\$1" >>"$spoken"
SAY
chmod +x "$scratch/say.sh"
cat >"$scratch/speech/speechd.conf" <<'CONF'
CommunicationMethod "unix_socket"
LogLevel 1
AudioOutputMethod "alsa"
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
DefaultLanguage "ru"
CONF
cat >"$scratch/speech/modules/generic.conf" <<CONF
GenericExecuteSynth "$scratch/say.sh \\'\$DATA\\'"
AddVoice "ru" "male1" "ru"
GenericLanguage "ru" "russian" "UTF-8"
GenericLanguage "en" "english" "UTF-8"
GenericDefaultCharset "UTF-8"
CONF

HOME=$home speech-dispatcher -s -t 0 -C "$scratch/speech" -S "$scratch/speech.sock" \
  -L "$scratch/speech-log" -P "$scratch/speech.pid" >"$scratch/speech.log" 2>&1 &
helper_pids+=($!)
poll test -S "$scratch/speech.sock" || give_up "speech-dispatcher made no socket"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
  >/dev/null || give_up "the session bus did not start the accessibility bus"

# lines N: whether Orca has said at least N things.
# shellcheck disable=SC2317 # called through poll
lines() { [ -f "$spoken" ] && [ "$(wc -l <"$spoken")" -ge "$1" ]; }

SPEECHD_ADDRESS=unix_socket:$scratch/speech.sock HOME=$home LANGUAGE=ru LANG=C.UTF-8 \
  orca -u "$scratch/orca" >"$scratch/orca.log" 2>&1 &
orca_pid=$!
helper_pids+=("$orca_pid")
poll lines 1 || give_up "Orca said nothing on starting: $(tail -5 "$scratch/orca.log")"

start_drill "$1" --accessible
await_main_window
poll lines 4 || fail "Orca said too little of the drill: $(paste -sd'|' "$spoken")"
# said_after N TEXT: whether Orca has said TEXT after its first N lines.
# shellcheck disable=SC2317 # called through poll
said_after() { [ -f "$spoken" ] && tail -n +"$(($1 + 1))" "$spoken" | grep -qxF -- "$2"; }
first=$(sed -n 4p "$spoken")
number=${first%% *}
if [[ "$number" =~ ^[0-9]+$ ]] && [ $((number % 2)) -eq 0 ]; then verdict=верно; else verdict=неверно; fi
xdotool key space
poll said_after 4 "$verdict" || fail "Orca did not say '$verdict' after Space: $(paste -sd'|' "$spoken")"
heard=$(wc -l <"$spoken")
xdotool key Right
poll lines $((heard + 1)) || fail "Orca said nothing as the focus moved on: $(paste -sd'|' "$spoken")"
heard=$(wc -l <"$spoken")
xdotool key KP_Enter
poll lines $((heard + 1)) || fail "Orca said nothing on its where-am-I key: $(paste -sd'|' "$spoken")"
settle
shot "$scratch/after-where-am-i.png"
read -r x y < <(cell_fill_point 2)
[ "$(pixels "$scratch/after-where-am-i.png" "$x" "$y")" = "$White" ] ||
  fail "Orca's where-am-I key reached the drill: cell 2 was pressed"
# Orca's shutdown waits for its speech, which nothing hears now.
kill -9 "$orca_pid"
wait "$orca_pid" 2>/dev/null

echo "Orca said:"
sed 's/^/  | /' "$spoken"
said() { sed -n "$1p" "$spoken"; }
[ "$(said 2)" = "Признак делимости на 2 рамка." ] || fail "the frame was said as '$(said 2)'"
[ "$(said 3)" = "Выбираем щелчком все числа, которые делятся нацело на 2 панель." ] ||
  fail "the grid was said as '$(said 3)'"
[[ "$(said 4)" =~ ^[0-9]+\ нажимаемая\ кнопка\.$ ]] || fail "the focused cell was said as '$(said 4)'"
finish
