#!/usr/bin/env bash
# One command: install what is missing, build Release, start the standalone program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${TINDREL_BUILD_DIR:-$root/build}/Tindrel_artefacts/Release/Standalone/Tindrel"
