#!/usr/bin/env bash
# reef serve's edit form over HTTP, on a scratch copy of the tree: a table of bodies it refuses, each 400 (or 422)
# naming its field; an apply that writes nothing; a save that changes the row's bytes alone and regenerates the
# module; an undo that puts both back byte for byte; and a save from elsewhere refused. Usage: serve_edit.sh REEF
# SOURCE_DIR WORK_DIR
set -euo pipefail
reef=$1
source_dir=$2
work=$3
source "$(dirname "${BASH_SOURCE[0]}")/serve_scratch.sh"
"$reef" serve --root tree --port 0 >url.txt 2>server.err &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [[ -s url.txt ]] && break
  sleep 0.1
done
url=$(head -1 url.txt)
[[ $url =~ ^http://127\.0\.0\.1:[0-9]+/$ ]] || { echo "no URL: '$url'" >&2; cat server.err >&2; exit 1; }
origin=${url%/}

# post PATH BODY: the status, then the answer, of a POST from the server's own page.
post() {
  curl -s -w '\n%{http_code}' -X POST -H "Origin: $origin" -H 'Content-Type: application/json' --data-binary "$2" \
    "$url${1#/}"
}

design=tree/designs/small/school.toml
module=tree/res/GameReefHuntRes/config/track/small/11103.cfg
cp "$design" design.before
cp "$module" module.before

# BODY | STATUS | what the answer must hold
while IFS='|' read -r body status holds; do
  [[ -z $body ]] && continue
  answer=$(post /api/tracks/small/11103/apply "$body")
  got=${answer##*$'\n'}
  [[ $got == "$status" ]] || fail "apply $body: expected $status, saw $got: ${answer%$'\n'*}"
  grep -qF -- "$holds" <<<"$answer" || fail "apply $body: expected the answer to hold $holds: ${answer%$'\n'*}"
done <<'EOF'
not json|400|"error":"the body is not JSON"
[1, 2]|400|"error":"the body is not a JSON object"
{}|400|"field":"fields"
{"fields": 3}|400|"field":"fields"
{"fields": {}, "also": 1}|400|"field":"also"
{"fields": {"speed": 2}}|400|"field":"speed"
{"fields": {"straight": "many"}}|400|"field":"straight"
{"fields": {"straight": [1]}}|400|"field":"straight"
{"fields": {"avoid_up": 1}}|400|"field":"avoid_up"
{"fields": {"straight": -1}}|400|"error":"designs/small/school.toml:14:58: small 11103: straight: expected 0 to 1000 records, saw -1","field":"straight"
{"fields": {"straight": 1e300}}|400|"field":"straight"
{"fields": {"x": 2.5}}|400|"field":"x"
{"fields": {"total": 100}}|422|"error":"designs/small/school.toml:14:3: small 11103: fill: expected at least 396 records
{"fields": {"total": 520}}|200|"first_moved":181
EOF
cmp -s "$design" design.before || fail "apply: the design file changed"
cmp -s "$module" module.before || fail "apply: the module changed"

# Refused unless it comes from the server's own page.
got=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Origin: http://rebound.example' --data-binary '{"fields": {}}' \
  "${url}api/tracks/small/11103/save")
[[ $got == 403 ]] || fail "a save from elsewhere: expected 403, saw $got"
cmp -s "$design" design.before || fail "a save from elsewhere: the design file changed"

answer=$(post /api/tracks/small/11103/save '{"fields": {"total": 452, "straight": 70}}')
[[ ${answer##*$'\n'} == 200 ]] || fail "save: ${answer}"
grep -qF '"modules":["res/GameReefHuntRes/config/track/small/11103.cfg"]' <<<"$answer" || fail "save: modules: $answer"
# Only the row's line differs, and in it the two values.
diff design.before "$design" >design.diff || true
[[ $(grep -c '^[<>]' design.diff) -eq 2 ]] || fail "save: more than the row changed: $(cat design.diff)"
grep -qF '{id = 11103, x = 602, y = 943, about = 440, straight = 70, total = 452, avoid_up = true},' design.diff ||
  fail "save: the row reads $(cat design.diff)"
[[ $(grep -c '^    {' "$module") -eq 452 ]] || fail "save: the module holds $(grep -c '^    {' "$module") records"

answer=$(post /api/undo '{}')
[[ ${answer##*$'\n'} == 200 ]] || fail "undo: $answer"
cmp -s "$design" design.before || fail "undo: the design file differs from before the save"
cmp -s "$module" module.before || fail "undo: the module differs from before the save"
answer=$(post /api/undo '{}')
[[ ${answer##*$'\n'} == 409 ]] || fail "undo with nothing saved: $answer"

kill -TERM "$server"
wait "$server" || fail "SIGTERM: exit status $?"
[[ $failed -eq 0 ]] && echo "reef serve's edit form: all cases passed"
exit $failed
