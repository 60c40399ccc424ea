#!/usr/bin/env bash
# eep-sim --port: the radio on a serial device of the machine, here the
# slave of a pseudo-terminal whose master plays the tool (lib/sim_port.py).
#   tests/e2e/sim_port.sh BUILD_DIR
set -euo pipefail
exec timeout 120 python3 "$(dirname "$0")/lib/sim_port.py" linux "${1:?the build directory}"
