#!/usr/bin/env bash
# Builds the project and runs its main job (demo), every test (test; with
# --sanitize under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-sanitize/), or the fuzz targets (fuzz [SECONDS], with clang, in
# build-fuzz/), or the reference documentation (docs, with Doxygen). On a
# fresh Debian 12 machine it first installs the packages it
# needs.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
build_dir="$here/build"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev libgl-dev qt6-charts-dev libqt6opengl6-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev
  fontconfig fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  poppler-utils xvfb xauth
  libharfbuzz-dev libfontconfig-dev libdeflate-dev libicu-dev qpdf
  libcups2-dev cups-daemon cups-client
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "run.sh: installing ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# Only the fuzz command needs clang and its libFuzzer runtime.
fuzz_packages=(clang libclang-rt-14-dev)
# Only the docs command needs Doxygen (the Qt help file's generator comes
# with qt6-tools-dev).
docs_packages=(doxygen)

build() {
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DPAGORA_WERROR=${PAGORA_WERROR:-OFF}" >/dev/null
  cmake --build "$build_dir" --parallel "$(nproc)"
}

# The suite built with AddressSanitizer and UndefinedBehaviorSanitizer; the
# first report ends the test with a failure. The benchmarks are left out.
sanitize_dir="$here/build-sanitize"
sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
build_sanitize() {
  cmake -S "$here" -B "$sanitize_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPAGORA_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$sanitize_flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
  cmake --build "$sanitize_dir" --parallel "$(nproc)"
}
sanitizer_env() {
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$here/tests/sanitize/lsan.supp:print_suppressions=0"
}

# The fuzz targets, built with clang and libFuzzer; each runs SECONDS from the
# corpus under fuzz/corpus/TARGET (copied to build-fuzz/, so that what the
# fuzzer adds stays out of the project). A crash leaves its input in
# build-fuzz/ and fails the command.
fuzz_dir="$here/build-fuzz"
fuzz() {
  local seconds="${1:-60}"
  if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "run.sh: fuzz takes a whole number of seconds, not $seconds" >&2
    exit 2
  fi
  cmake -S "$here" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DPAGORA_FUZZ=ON \
    -DPAGORA_BUILD_TESTS=OFF -DPAGORA_BUILD_BENCH=OFF >/dev/null
  local targets=()
  for dir in "$here"/fuzz/corpus/*/; do targets+=("fuzz_$(basename "$dir")"); done
  cmake --build "$fuzz_dir" --parallel "$(nproc)" --target "${targets[@]}"
  export QT_QPA_PLATFORM=offscreen
  export ASAN_OPTIONS="detect_leaks=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  local failed=0
  for t in "${targets[@]}"; do
    local name="${t#fuzz_}"
    local corpus="$fuzz_dir/corpus/$name"
    mkdir -p "$corpus"
    cp -n "$here/fuzz/corpus/$name"/* "$corpus"/
    echo "run.sh: fuzzing $name for $seconds s" >&2
    if ! (cd "$fuzz_dir" && "./fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" 2>"$fuzz_dir/$name.log"); then
      tail -n 40 "$fuzz_dir/$name.log" >&2
      echo "run.sh: fuzz target $name failed; see $fuzz_dir/$name.log" >&2
      failed=1
    else
      grep -E '^stat::number_of_executed_units|^Done' "$fuzz_dir/$name.log" >&2 || true
    fi
  done
  return "$failed"
}

usage() {
  echo "usage: ./run.sh demo | test [--sanitize] | fuzz [SECONDS] | docs" >&2
  exit 2
}

[ $# -ge 1 ] || usage
case "$1" in
  test)
    install_missing
    export QT_QPA_PLATFORM=offscreen
    if [ "${2:-}" = "--sanitize" ]; then
      build_sanitize
      sanitizer_env
      # The installed-package check builds a project of its own without the
      # sanitizers; it tests the packaging, which the normal pass covers.
      ctest --test-dir "$sanitize_dir" --output-on-failure --parallel "$(nproc)" \
        --exclude-regex '^InstalledPackage\.'
    elif [ $# -gt 1 ]; then
      usage
    else
      build
      ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
    fi
    ;;
  fuzz)
    packages+=("${fuzz_packages[@]}")
    install_missing
    shift
    fuzz "$@"
    ;;
  docs)
    # The reference documentation of the public headers, in build/docs/html
    # (and build/docs/pagora.qch); cmake --install puts both under share/doc.
    packages+=("${docs_packages[@]}")
    install_missing
    cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build_dir" --target docs
    if [ -s "$build_dir/docs/warnings.log" ]; then
      cat "$build_dir/docs/warnings.log" >&2
      echo "run.sh: doxygen warned about the public headers" >&2
      exit 1
    fi
    echo "run.sh: the reference documentation is in $build_dir/docs/html/index.html" >&2
    ;;
  demo)
    install_missing
    build
    shift
    "$here/examples/demo.sh" "$build_dir" "$@"
    ;;
  *)
    usage
    ;;
esac
