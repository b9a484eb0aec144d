#!/usr/bin/env bash
# Checks the include rules between the source folders (see the README's layout section):
#   engine/dsp includes no other engine folder;
#   the engine never includes editor/, library/ or workshops/;
#   editor/, library/ and workshops/ never include engine/layer or engine/effects;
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

check engine/dsp 'engine/(parameters|voice|layer|modulation|routes|effects|banks|sounddata|state)/|engine/[^/"]+\.h' \
    "engine/dsp includes no other engine folder"
check engine 'editor/|library/|workshops/' "the engine never includes editor/, library/ or workshops/"
for folder in editor library workshops; do
    check "$folder" 'engine/(layer|effects)/' "$folder/ never includes engine/layer or engine/effects"
done

check userfiles 'plugin/|editor/|library/|workshops/|updates/|engine/(dsp|parameters|voice|layer|modulation|routes|effects|banks|sounddata)/|engine/[^/"]+\.h' \
    "userfiles/ includes only JUCE and engine/state"

if [ "$failed" -eq 0 ]; then
    echo "include rules hold"
fi
exit "$failed"
