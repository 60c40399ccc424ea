#!/usr/bin/env bash
# The real eep against hostile and broken network peers of its own on the
# loopback (tests/e2e/lib/hostile_server.py), and against the real ser2net:
# an endless subnegotiation, a flood of telnet NOPs, junk without a line
# end, servers that never answer a connect, that close at once, that are
# killed, an endpoint held by another connection; each ends by its message,
# its time-out or a signal within the bounds, a flooding peer leaves the
# other radios of a fleet at their pace, and names from outside print no
# control character. The checks and their figures are in lib/hostile_net.py.
set -euo pipefail
build=${1:?build directory}
command -v python3 >/dev/null || { echo "FAIL: python3 is needed"; exit 1; }
command -v ser2net >/dev/null || { echo "FAIL: ser2net is not installed (./test.sh installs it)"; exit 1; }
exec python3 "$(dirname "$0")/lib/hostile_net.py" "$build"
