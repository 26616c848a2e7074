#!/usr/bin/env bash
# ./check on a machine where nothing can be installed: it fails, and its last lines still say that no part ran.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/checkout/tools" "$scratch/bin"
cp "$1/check" "$scratch/checkout/"
cp "$1/tools/setup.sh" "$scratch/checkout/tools/"
echo puffmere-no-such-package >"$scratch/checkout/tools/packages.txt"
# The machine's package tool refuses every installation.
printf '#!/bin/sh\nexit 100\n' >"$scratch/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
chmod +x "$scratch/bin/apt-get" "$scratch/bin/sudo"

said=$(PATH=$scratch/bin:$PATH "$scratch/checkout/check" 2>&1) && { echo "FAILED: ./check passed"; exit 1; }
ending=$'./check: formatting: not run\n./check: release: not run\n./check: creator: not run'
[[ $said == *"$ending" ]] || { echo "FAILED: ./check ended with: $(tail -n 4 <<<"$said")"; exit 1; }

# A word that names no build says how ./check is used, and installs nothing first.
said=$(PATH=$scratch/bin:$PATH "$scratch/checkout/check" --help 2>&1) && { echo "FAILED: ./check --help passed"; exit 1; }
[[ $said == usage:* && $said != *nstall* ]] || { echo "FAILED: ./check --help said: $said"; exit 1; }
