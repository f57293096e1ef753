#!/usr/bin/env bash
# The real program on a real X display (Xvfb with openbox), driven from
# outside with real input events, as a pupil meets it: the start window maps,
# a section opens over it, an illustration opens at the top-left corner and
# becomes the active window, the spreadsheet button leaves nothing behind when
# no spreadsheet can show a window, and every way out ends the process with
# status 0.
#   real_display_test.sh LARVENTA LARVENTA_TOOL
set -uo pipefail
program=$(realpath "$1") tool=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/x_session.sh"

work=$(mktemp -d)
failures=0
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  stop_x_session
  pkill -f "$work/bin/" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Client-area coordinates of the designs; the section menu takes the top 40
# pixels of every main window.
menu=40
start_title="Excel 2007 табличный процессор"
environment_title="Описание среды разработки таблиц Excel 2007"

start_x_session "$work/x" || exit 1
"$tool" content generate "$work/content" >/dev/null || exit 1

# A PATH whose only spreadsheet is a LibreOffice without a display plugin: it
# may not be started, and if it were it would leave a marker and linger.
mkdir -p "$work/bin"
for name in localc soffice libreoffice; do
  printf '#!/bin/sh\ntouch "%s/started-%s"\nexec sleep 30\n' "$work" "$name" >"$work/bin/$name"
  chmod +x "$work/bin/$name"
done

start_program() {
  (cd "$work/content" && PATH="$work/bin:/usr/bin:/bin" exec "$program") >"$work/program.log" 2>&1 &
  app=$!
  start_window=$(window_of "$start_title" 20) || { fail "the start window did not map"; return 1; }
}

# The process must end by itself within a few seconds, with status 0.
expect_exit() {
  local what=$1 i
  for i in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$app" 2>/dev/null; then
    fail "$what: the program is still running after 5 s"
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
  else
    wait "$app"
    local status=$?
    [ "$status" -eq 0 ] || fail "$what: exit status $status"
  fi
  app=""
}

# "Выход" is the last item of the section menu; its submenu's last item asks
# the question, whose default answer is Yes.
exit_with_yes() {
  click "$1" 765 20
  sleep 0.4
  xdotool key Up Return
  window_of "Confirm" 5 >/dev/null || { fail "no exit question"; return; }
  xdotool key Return
}

echo "== a section over the start window, an illustration, the spreadsheet button, Выход"
if start_program; then
  read -r sx sy < <(client_origin "$start_window")
  click "$start_window" 40 20  # "Среда Excel"
  if environment=$(window_of "$environment_title" 5); then
    read -r ex ey < <(client_origin "$environment")
    [ "$ex $ey" = "$sx $sy" ] || fail "the section window is at $ex,$ey, the start window was at $sx,$sy"
    click "$environment" $((30 + 24 + 90)) $((96 + 80 + 12 + menu))  # article 2, Panel12
    sleep 0.5
    click "$environment" $((71 + 36)) $((315 + 9 + menu))  # "Рисунок 1", Panel16
    if picture=$(window_of "РИСУНОК 1. Кнопка Office и Меню типичных задач" 5); then
      read -r px py < <(client_origin "$picture")
      [ "$px" -le 10 ] && [ "$py" -le 40 ] || fail "the picture window opened at $px,$py, not at the top-left corner"
      sleep 0.3
      [ "$(xdotool getactivewindow)" = "$picture" ] || fail "the picture window is not the active window"
    else
      fail "the picture window did not open"
    fi
    click "$environment" $((56 + 92)) $((430 + 12 + menu))  # "ПОСМОТРЕТЬ В EXCEL 2007"
    if window_of "Ларвента Excel" 5 >/dev/null; then
      xdotool key Return
    else
      fail "no message that the spreadsheet could not be started"
    fi
    sleep 0.5
    ls "$work"/started-* >/dev/null 2>&1 && fail "a spreadsheet without a display was started"
    exit_with_yes "$environment"
  else
    fail "the section window did not open"
  fi
  expect_exit "Выход → Yes in a section window"
fi

# With LibreOffice Calc installed with its display plugin (the project's
# packages), the button opens it, visibly, with a new workbook.
if ls /usr/lib/libreoffice/program/libvclplug_* >/dev/null 2>&1; then
  echo "== the spreadsheet button opens LibreOffice Calc"
  (cd "$work/content" && HOME="$work/home" exec "$program") >"$work/program.log" 2>&1 &
  app=$!
  if start_window=$(window_of "$start_title" 20); then
    click "$start_window" 40 20
    if environment=$(window_of "$environment_title" 5); then
      click "$environment" $((56 + 92)) $((430 + 12 + menu))
      calc=""
      for i in $(seq 600); do
        calc=$(xdotool search --onlyvisible --name "LibreOffice Calc" 2>/dev/null | head -1)
        [ -n "$calc" ] && break
        sleep 0.1
      done
      if [ -n "$calc" ]; then
        calc_pid=$(xdotool getwindowpid "$calc")
        kill "$calc_pid" 2>/dev/null
        for i in $(seq 100); do kill -0 "$calc_pid" 2>/dev/null || break; sleep 0.05; done
        xdotool windowactivate --sync "$environment" 2>/dev/null
      else
        fail "no LibreOffice Calc window within 60 s"
      fi
      exit_with_yes "$environment"
    else
      fail "the section window did not open"
    fi
    expect_exit "Выход → Yes after the spreadsheet button"
  else
    fail "the start window did not map"
  fi
fi

echo "== Выход → Yes in the start window"
if start_program; then
  exit_with_yes "$start_window"
  expect_exit "Выход → Yes in the start window"
fi

echo "== the close box of a section window"
if start_program; then
  click "$start_window" 40 20
  if environment=$(window_of "$environment_title" 5); then
    xdotool windowactivate --sync "$environment" 2>/dev/null
    xdotool key alt+F4  # openbox closes the active window as its close box does
  else
    fail "the section window did not open"
  fi
  expect_exit "the close box of a section window"
fi

echo "== the close box of the start window"
if start_program; then
  xdotool windowactivate --sync "$start_window" 2>/dev/null
  xdotool key alt+F4
  expect_exit "the close box of the start window"
fi

if [ "$failures" -ne 0 ]; then
  echo "--- program output"
  cat "$work/program.log"
  exit 1
fi
echo "all passed"
