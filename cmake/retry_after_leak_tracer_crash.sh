#!/bin/sh
# Runs a test program. When its tests passed and only the leak checker's own
# tracer crashed at exit (it can, on driver threads still winding down), or
# when the virtual X server refused an OpenGL context now and then refuses
# (GDK ends the program on its GLX error before any test could fail), the
# program is run again; any other failure stands as it is.
# Mesa's shader cache leaves a dynamic TLS block that the leak checker's
# tracer crashes on at exit; the tests need no cache between runs anyway.
MESA_SHADER_CACHE_DISABLE=true
export MESA_SHADER_CACHE_DISABLE
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
cat "$out"
# On a loaded machine the tracer can crash on several runs in a row: up to
# three more runs, each judged the same way.
tries=0
while [ "$status" -ne 0 ] && [ "$tries" -lt 3 ] && grep -q "Tracer caught signal" "$out" &&
   grep -q "^\[  PASSED  \]" "$out" && ! grep -q "^\[  FAILED  \]" "$out"; do
  tries=$((tries + 1))
  echo "(the leak checker's tracer crashed after the tests passed: running once more)"
  "$@" >"$out" 2>&1
  status=$?
  cat "$out"
done
if [ "$tries" -gt 0 ]; then
  rm -f "$out"
  exit "$status"
fi
if [ "$status" -ne 0 ] && grep -q "received an X Window System error" "$out" &&
   grep -q "request_code [0-9]* (GLX)" "$out" && ! grep -q "^\[  FAILED  \]" "$out"; then
  rm -f "$out"
  echo "(the X server refused an OpenGL request: running once more)"
  "$@"
  exit $?
fi
rm -f "$out"
exit "$status"
