# Sourced by scripts/web: builds SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and FreeType for
# WebAssembly from Debian's source packages, once, into build/web-deps, and reuses them.
# Emscripten's own library ports come from the network, which we cannot rely on; its
# prebuilt system libraries (Debian's frozen cache) are used as they are.

WEB_DEPS="$ROOT/build/web-deps"
WEB_PREFIX="$WEB_DEPS/prefix"

# Debian's source lists are off on many machines; apt-get source needs them.
ensure_source_lists() {
  if apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx 'Sources'; then
    return 0
  fi
  echo "Enabling Debian's source package lists (for the web build's libraries)" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" tee /etc/apt/sources.list.d/wriggle-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# unpack_source PACKAGE: downloads PACKAGE's Debian source into $WEB_DEPS/src and prints the
# folder its upstream tarball unpacks to.
unpack_source() {
  local pkg="$1" src="$WEB_DEPS/src/$1"
  if [ ! -f "$src/.unpacked" ]; then
    rm -rf "$src" && mkdir -p "$src"
    (cd "$src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1) || {
      echo "apt-get source $pkg failed" >&2; return 1; }
    local tarball
    tarball=$(ls "$src"/*.orig.tar.* | grep -v -E '\.asc$|-ft2(demos|docs)' | head -n 1)
    tar -xf "$tarball" -C "$src"
    touch "$src/.unpacked"
  fi
  find "$src" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# build_dep NAME PACKAGE cmake-args...: configures, builds and installs one library into the prefix.
build_dep() {
  local name="$1" pkg="$2"; shift 2
  [ -f "$WEB_DEPS/.built-$name" ] && return 0
  local dir
  dir=$(unpack_source "$pkg")
  echo "Building $name for WebAssembly" >&2
  emcmake cmake -S "$dir" -B "$WEB_DEPS/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$WEB_DEPS/$name.log" 2>&1 \
    && cmake --build "$WEB_DEPS/build-$name" -j "$JOBS" >>"$WEB_DEPS/$name.log" 2>&1 \
    && cmake --install "$WEB_DEPS/build-$name" >>"$WEB_DEPS/$name.log" 2>&1 \
    || { echo "building $name failed; see $WEB_DEPS/$name.log" >&2; return 1; }
  touch "$WEB_DEPS/.built-$name"
}

# nlohmann-json is headers alone: Debian's copy (the desktop build's) goes into
# the prefix, away from the desktop's other headers.
install_json_headers() {
  [ -f "$WEB_PREFIX/include/nlohmann/json.hpp" ] && return 0
  mkdir -p "$WEB_PREFIX/include" "$WEB_PREFIX/share/cmake"
  cp -r /usr/include/nlohmann "$WEB_PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$WEB_PREFIX/share/cmake/"
}

build_web_deps() {
  mkdir -p "$WEB_DEPS"
  install_json_headers
  ensure_source_lists
  build_dep sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_dep freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_dep sdl2-ttf libsdl2-ttf -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
  build_dep sdl2-image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_SAMPLES=OFF
  build_dep sdl2-mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
}
