# Shared by the scripts: installs what the build needs, only when missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${WRIGGLE_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the project builds and tests with.
WRIGGLE_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core fonts-wqy-microhei
  openssl python3
)

# What ./scripts/fuzz adds: clang with libFuzzer and the sanitizer runtimes.
WRIGGLE_FUZZ_PACKAGES=(
  clang-14 libclang-rt-14-dev
)

# What the browser build (scripts/web) adds: Emscripten, the browser its test
# drives, the picture library that compares its screenshots, and the tools that
# make the page's smaller font (fonttools' pyftsubset) and music (oggenc).
WRIGGLE_WEB_PACKAGES=(emscripten chromium python3 python3-pil fonttools vorbis-tools)

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_build DIR cmake-args...: configures once, then builds incrementally.
configure_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$JOBS"
}
