#!/usr/bin/env bash
# Installs what the benchmark needs from Debian: Google Benchmark, and
# OpenBLAS for the LAPACK band routines it is compared with.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends libopenblas-dev libbenchmark-dev time >/dev/null
