#!/usr/bin/env bash
# The main job, run by ./run.sh demo with the build folder as first argument.
set -euo pipefail
build_dir="$1"
echo "demo: built in $build_dir" >&2
