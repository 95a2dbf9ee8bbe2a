#!/usr/bin/env bash
# The target graph has no cycle: a fresh configure of the tree writes the
# graph (cmake --graphviz) and tsort orders its edges or names the loop.
#
#   graph_acyclic.sh SOURCE_DIR
set -uo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/letterrain-graph.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! cmake -S "$src" -B "$work/build" -G Ninja -DLR_TESTS=OFF -DLR_BENCH=OFF --graphviz="$work/graph.dot" \
    >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the tree does not configure"
  exit 1
fi
# Edges: "nodeA" -> "nodeB" [ style = ... ]; names from the node lines.
sed -n 's/^ *"\(node[0-9]*\)" *-> *"\(node[0-9]*\)".*/\1 \2/p' "$work/graph.dot" >"$work/edges"
[ -s "$work/edges" ] || { echo "FAIL: no edges in the graph"; exit 1; }
if ! tsort "$work/edges" >/dev/null 2>"$work/loop"; then
  names=$(sed -n 's/^ *"\(node[0-9]*\)" *\[ *label *= *"\([^"]*\)".*/\1 \2/p' "$work/graph.dot")
  echo "FAIL: the target graph has a cycle:"
  while read -r n; do
    n=${n##*: }
    echo "  $(echo "$names" | awk -v n="$n" '$1 == n { print $2 }')"
  done < <(grep -o 'node[0-9]*' "$work/loop")
  exit 1
fi
echo "target graph: $(wc -l <"$work/edges") edges, no cycle"
