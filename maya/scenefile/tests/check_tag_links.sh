#!/usr/bin/env bash
# Who carries the name tags: the converter and the exporters link the one
# name-tag library, no other library defines its functions, and the
# exporters' links hold nothing of the converter.
# Usage: check_tag_links.sh <libkx_nametag.a> <libkx_converter.a>
#          --exporters <binary>... --users <binary>... --libraries <archive>...
# Exporters hold no converter code; users hold the name-tag library's code;
# the libraries define none of its functions.
set -euo pipefail

nametag=$1 converter=$2
shift 2
exporters=() users=() libraries=()
list=
for arg in "$@"; do
  case $arg in
    --exporters) list=exporters ;;
    --users) list=users ;;
    --libraries) list=libraries ;;
    *) eval "$list+=(\"\$arg\")" ;;
  esac
done

# Strong definitions of an archive's members (weak template copies are
# everybody's); every definition of a linked binary, hidden ones included.
strong() { nm --defined-only -g "$1" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ {print $3}' | sort -u; }
defined() { nm --defined-only "$1" | awk 'NF == 3 {print $3}' | sort -u; }

status=0
tags=$(strong "$nametag")
converted=$(strong "$converter")
[ -n "$tags" ] && [ -n "$converted" ] || { echo "no symbols read from $nametag or $converter"; exit 1; }

for binary in "${exporters[@]}"; do
  found=$(comm -12 <(echo "$converted") <(defined "$binary"))
  if [ -n "$found" ]; then
    echo "$binary holds converter code:"; echo "$found" | head -5; status=1
  fi
done
for binary in "${users[@]}"; do
  if [ -z "$(comm -12 <(echo "$tags") <(defined "$binary"))" ]; then
    echo "$binary holds no name-tag code"; status=1
  fi
done
for archive in "${libraries[@]}"; do
  found=$(comm -12 <(echo "$tags") <(strong "$archive"))
  if [ -n "$found" ]; then
    echo "$archive defines name-tag functions of its own:"; echo "$found" | head -5; status=1
  fi
done
[ $status -eq 0 ] && echo "name tags: one library; exporters without the converter"
exit $status
