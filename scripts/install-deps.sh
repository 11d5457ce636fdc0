#!/bin/bash
# Installs, with apt-get, whatever the build and the tests need and this
# machine lacks: the compilers (clang and its libFuzzer runtime for the fuzz
# targets) and libraries, the real peers and archivers the end-to-end tests
# run against (chromium and tidy open and check the web page of the file
# list), and the tools that build and check the Debian package, the manual
# pages and the examples (lintian, man, systemd-analyze, logrotate).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libarchive-dev zlib1g-dev libncurses-dev
  locales python3
  zip unzip arj jlha-utils arc lame
  crashmail binkd strace
  chromium tidy
  dpkg-dev lintian man-db groff-base systemd logrotate
  tmux x11-utils
)

source "$(dirname "${BASH_SOURCE[0]}")/install_missing.sh"
install_missing "${packages[@]}"
