# Sourced by the trainer's benchmarks. Reads the options they share, then gives them a test
# environment (Wine prefix, display, sound server) and a work folder:
#   --env DIR   use the environment that `testenv_start DIR` started (scripts/testenv.sh), as it is:
#               nothing is started there and nothing stopped afterwards
#   --build     build first (scripts/build.sh); otherwise nothing is built and a missing program is
#               an error
# Without --env the benchmark starts an environment of its own in a fresh temporary folder and stops
# only that one at the end, so it never touches servers that tests or other people are using.
# Sets bench_args to the remaining arguments; bench_need checks programs, then bench_start sets up
# the environment and work, a temporary folder removed at exit.

bench_env=""
bench_build=0
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --env) bench_env=${2:?--env needs a folder}; shift 2 ;;
    --env=*) bench_env=${1#--env=}; shift ;;
    --build) bench_build=1; shift ;;
    *) bench_args+=("$1"); shift ;;
  esac
done

if [ "$bench_build" = 1 ]; then "$root/scripts/build.sh" >/dev/null; fi

# Every program the benchmark names must be there already.
bench_need() {
  local p
  for p in "$@"; do
    if [ ! -e "$p" ]; then
      echo "bench: $p is missing: build first (scripts/build.sh) or pass --build" >&2
      exit 1
    fi
  done
}

bench_start() {
  work=$(mktemp -d)
  source "$root/scripts/testenv.sh"
  if [ -n "$bench_env" ]; then
    if [ ! -f "$bench_env/wineprefix/system.reg" ]; then
      echo "bench: no test environment in $bench_env (start one with testenv_start)" >&2
      rm -rf "$work"
      exit 1
    fi
    bench_env=$(cd "$bench_env" && pwd)
    export WINEPREFIX="$bench_env/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
    export PULSE_RUNTIME_PATH="$bench_env/pulse" PULSE_SERVER="unix:$bench_env/pulse/native"
    trap 'rm -rf "$work"' EXIT
  else
    trap 'testenv_stop; rm -rf "$work"' EXIT
    testenv_start "$work/env" >/dev/null 2>&1
  fi
}
