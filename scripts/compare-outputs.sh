#!/usr/bin/env bash
# Whether two builds of orvelan-sheet give a user the same: both run on the example schedules and
# on scripts/every-verdict-schedule.csv (every check driven to each verdict: layouts, lowest
# speeds, H_s, targets, catalogues chosen, completed and lacking the model), with and without the
# example catalogue. Compared: exit statuses, stderr and the results tables byte for byte, the
# PDFs' text (pdftotext; and its words in any order with the wording listed in drift() mapped to
# its new form), and every page's pixels (pdftoppm at 80 dpi), with the boxes the pixels that
# differ lie in. Needs poppler-utils and ImageMagick.
#   scripts/compare-outputs.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR WORK_DIR [RUN...]
# where each further RUN, "NAME|SCHEDULE|OPTIONS", is compared as well (a generated schedule, say:
# "large|/tmp/large.csv|--catalogue docs/catalogue-example.csv").
# for instance against the commit a branch started from:
#   git worktree add /tmp/before COMMIT
#   cmake -S /tmp/before -B /tmp/before/build -G Ninja && cmake --build /tmp/before/build
#   scripts/compare-outputs.sh /tmp/before/build build /tmp/compare
# Exits 1 when anything but the listed wording differs.
set -u
before=$(realpath "$1")
after=$(realpath "$2")
out=$3
shift 3
repo=$(realpath "$(dirname "$0")/..")
catalogue=$repo/docs/catalogue-example.csv
every=$repo/scripts/every-verdict-schedule.csv

# Wording that may differ, before → after: what drifted from the tables and was put right (by the
# change that took every word from the tables; a change of its own lists its own here).
drift() {
    sed -e 's/弹簧型号/弹簧选型型号/g' -e 's/弹簧刚度 K/刚度 K/g' \
        -e 's/每只弹簧荷载 W/每个弹簧工作荷载 W/g'
}

# name|schedule|further options
runs=(
    "example|$repo/docs/schedule-example.csv|"
    "example-catalogue|$repo/docs/schedule-example.csv|--catalogue $catalogue"
    "gb18030|$repo/docs/schedule-gb18030.csv|"
    "gb18030-catalogue|$repo/docs/schedule-gb18030.csv|--catalogue $catalogue"
    "every|$every|"
    "every-catalogue|$every|--catalogue $catalogue"
    "every-catalogue-target|$every|--catalogue $catalogue --target 95"
    "$@"
)

rm -rf "$out"
mkdir -p "$out"
status=0
for run in "${runs[@]}"; do
    IFS='|' read -r name schedule options <<<"$run"
    for side in before after; do
        build=$before
        [ "$side" = after ] && build=$after
        work=$out/$side/$name
        mkdir -p "$work/pages"
        # shellcheck disable=SC2086 # the options are words
        (cd "$work" && "$build/sheet_tool/orvelan-sheet" "$schedule" $options -o sheet.pdf \
            --csv results.csv 2>stderr.txt; echo $? >status.txt)
        pdftotext "$work/sheet.pdf" "$work/sheet.txt"
        pdftoppm -r 80 -png "$work/sheet.pdf" "$work/pages/p"
    done
    was=$out/before/$name
    is=$out/after/$name
    line="$name:"
    for file in status.txt stderr.txt results.csv sheet.txt; do
        if cmp -s "$was/$file" "$is/$file"; then
            line="$line $file same,"
        else
            line="$line $file DIFFERS,"
            [ "$file" = sheet.txt ] || status=1
        fi
    done
    # The same words, the drift apart, in any order: the cells of a page may read back in another.
    if cmp -s <(drift <"$was/sheet.txt" | tr -s '[:space:]' '\n' | sort) \
        <(tr -s '[:space:]' '\n' <"$is/sheet.txt" | sort); then
        line="$line its words same but for the drift,"
    else
        line="$line its words DIFFER beyond the drift,"
        status=1
    fi
    pages_before=$(find "$was/pages" -name '*.png' | wc -l)
    pages_after=$(find "$is/pages" -name '*.png' | wc -l)
    [ "$pages_before" = "$pages_after" ] || status=1
    boxes=$(for page in "$was"/pages/*.png; do
        page=$(basename "$page")
        if ! cmp -s "$was/pages/$page" "$is/pages/$page"; then
            compare "$was/pages/$page" "$is/pages/$page" -compose Src -highlight-color White \
                -lowlight-color Black "$out/difference.png" 2>/dev/null
            convert "$out/difference.png" -format '%@\n' info:
        fi
    done | sort | uniq -c | awk '{ printf "%s %s; ", $1, $2 }')
    echo "$line pages $pages_before/$pages_after, pixels differ on pages (count WxH+x+y):" \
        "${boxes:-none}"
done
exit $status
