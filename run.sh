#!/usr/bin/env bash
# Builds the converter front end, its converter libraries, the six texture
# converters and the XSI tool installer (Release, into build/run/bin) and runs ZqrToKxGui with the given arguments, from the folder
# this script was called in.
# With no arguments it converts the bundled sample scene for DirectX
# Generation 2.0 into out/ and lists what it wrote.
#   ./run.sh                                   the sample
#   ./run.sh StandAlone scene.zqa -xe -d out   any batch conversion
set -euo pipefail
caller="$(pwd)"
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
source tools/deps.sh
kx_install_deps

BUILD="$root/build/run"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target ZqrToKxGui pvrconv svrconv gvrconv xvrconv uvrconv ddsconv Instavel
program="$BUILD/bin/ZqrToKxGui"

if [ $# -gt 0 ]; then
  cd "$caller"
  exec "$program" "$@"
fi

out="$root/out"
mkdir -p "$out"
status=0
# The sample's option resource turns node motion output on, so the animation comes along.
"$program" StandAlone "$root/samples/sample.zqa" -xe -dd "$out" -rp "$root/samples/sample.kxr" || status=$?
echo
echo "Converted samples/sample.zqa for DirectX Generation 2.0 (exit status $status)."
echo "Files in $out:"
ls -1 "$out" | sed 's/^/  /'
exit "$status"
