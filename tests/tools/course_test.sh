#!/usr/bin/env bash
# The course's sources build into a content tree that the course reads: every
# source builds (FILE:LINE errors otherwise, figures referred to in order, no
# placeholder left), every file of the tree loads as its kind, and every word
# a pupil reads passes hunspell with the Russian and English dictionaries and
# the course's word lists.
#   course_test.sh LARVENTA_TOOL COURSE_DIR
set -uo pipefail
tool=$(realpath "$1")
course=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

"$tool" content build "$work/content" --text "$work/words.txt" || { echo "FAIL: content build"; status=1; }
"$tool" content check "$work/content" | tail -1
"$tool" content check "$work/content" >/dev/null || { echo "FAIL: content check"; status=1; }

if command -v hunspell >/dev/null && [ -f /usr/share/hunspell/ru_RU.dic ]; then
  cat "$course"/words/*.txt | sed 's/\r$//' | grep -v '^$' | sort -u >"$work/list"
  { wc -l <"$work/list"; cat "$work/list"; } >"$work/course.dic"
  cut -f2 "$work/words.txt" | hunspell -d ru_RU,en_US -p "$work/course.dic" -l | sort -u >"$work/unknown"
  if [ -s "$work/unknown" ]; then
    echo "FAIL: words that no dictionary or course/words list knows:"
    while read -r word; do
      printf '  %s: %s\n' "$word" "$(grep -F -w -- "$word" "$work/words.txt" | cut -f1 | sort -u | tr '\n' ' ')"
    done <"$work/unknown"
    status=1
  fi
else
  echo "hunspell with the Russian dictionary is not installed: spelling not checked"
  status=1
fi
exit $status
