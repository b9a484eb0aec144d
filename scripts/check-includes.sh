#!/usr/bin/env bash
# Checks the include rules between the source folders (see the README's layout section):
#   engine/dsp includes no other engine folder;
#   engine/exchange includes none of the processor's files at the top of engine/;
#   the engine never includes editor/, library/ or workshops/;
#   editor/, library/ and workshops/ never include engine/layer or engine/effects;
#   ui/ (the shared toolkit) includes only the engine, userfiles/ and itself;
#   library/, workshops/ and updates/ never include editor/;
#   no two top-level folders include each other, directly or through others;
#   userfiles/ includes only JUCE and engine/state.
# Prints each offending line and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

failed=0
check() # folder, pattern of forbidden include paths, rule
{
    [ -d "$1" ] || return 0
    local hits
    hits="$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($2)" "$1" --include='*.h' --include='*.cpp' || true)"
    if [ -n "$hits" ]; then
        echo "$3:"
        echo "$hits"
        failed=1
    fi
}

check engine/dsp 'engine/(parameters|voice|layer|modulation|routes|effects|banks|sounddata|state|exchange)/|engine/[^/"]+\.h' \
    "engine/dsp includes no other engine folder"
check engine/exchange 'engine/[^/"]+\.h' "engine/exchange includes none of the processor's files at the top of engine/"
check engine 'editor/|library/|workshops/|ui/|updates/|plugin/' "the engine never includes editor/, library/ or workshops/"
for folder in editor library workshops; do
    check "$folder" 'engine/(layer|effects)/' "$folder/ never includes engine/layer or engine/effects"
done

check userfiles 'plugin/|editor/|library/|workshops/|updates/|engine/(dsp|parameters|voice|layer|modulation|routes|effects|banks|sounddata|exchange)/|engine/[^/"]+\.h' \
    "userfiles/ includes only JUCE and engine/state"

check ui 'plugin/|editor/|library/|workshops/|updates/' "ui/ includes only the engine, userfiles/ and itself"
for folder in library workshops updates; do
    check "$folder" 'editor/|plugin/' "$folder/ never includes editor/"
done

# The include graph between top-level folders has no cycle: print every pair of folders that reach
# each other.
top="plugin engine editor ui library workshops updates userfiles"
cycles="$(
    for from in $top; do
        [ -d "$from" ] || continue
        grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$from" --include='*.h' --include='*.cpp' \
            | sed -E 's/.*"([a-z]+)\/$/\1/' | sort -u | sed "s/^/$from /"
    done | awk -v top="$top" '
        { if ($1 != $2) reach[$1, $2] = 1 }
        END {
            n = split(top, f, " ")
            for (k = 1; k <= n; ++k) for (i = 1; i <= n; ++i) for (j = 1; j <= n; ++j)
                if (reach[f[i], f[k]] && reach[f[k], f[j]]) reach[f[i], f[j]] = 1
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j)
                if (reach[f[i], f[j]] && reach[f[j], f[i]]) print f[i] "/ and " f[j] "/ include each other"
        }'
)"
if [ -n "$cycles" ]; then
    echo "top-level folders include each other:"
    echo "$cycles"
    failed=1
fi

if [ "$failed" -eq 0 ]; then
    echo "include rules hold"
fi
exit "$failed"
