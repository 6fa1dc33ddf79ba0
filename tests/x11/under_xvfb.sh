#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own: under_xvfb.sh COMMAND [ARG...]
set -euo pipefail
source "$(dirname "$0")/../support/real_window_session.sh"
start_display
"$@"
