#!/usr/bin/env bash
# reef serve as a client sees it, on a scratch copy of the tree: the URL it prints, 200 requests at once, the
# requests it refuses (a foreign Host, escapes out of its paths, a change from elsewhere, an oversize body) and
# serving on after them, a port already taken, a design file saved the way editors save it (renamed over the old)
# that regenerates the modules made from it and reaches a page's event stream, a faulty design that leaves its
# module alone and says where it is wrong, a row gone from the track manifest, and SIGTERM.
# Usage: serve.sh REEF SOURCE_DIR WORK_DIR
set -euo pipefail
reef=$1
source_dir=$2
work=$3
source "$(dirname "${BASH_SOURCE[0]}")/serve_scratch.sh"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

# Starts the server; sets url, port and server (its process).
start() {
  "$reef" serve --root tree --port 0 >url.txt 2>server.err &
  server=$!
  pids+=("$server")
  for _ in $(seq 100); do
    [[ -s url.txt ]] && break
    sleep 0.1
  done
  url=$(head -1 url.txt)
  [[ $url =~ ^http://127\.0\.0\.1:([0-9]+)/$ ]] || { fail "start: no URL on standard output: '$url'"; cat server.err >&2; exit 1; }
  port=${BASH_REMATCH[1]}
}
start

# status METHOD PATH [curl options...]: the status of one request.
status() {
  local method=$1 path=$2
  shift 2
  curl -s -o /dev/null -w '%{http_code}' --path-as-is -X "$method" "$@" "http://127.0.0.1:$port$path"
}

expect() {  # expect WHAT WANTED METHOD PATH [curl options...]
  local what=$1 wanted=$2
  shift 2
  local got
  got=$(status "$@")
  [[ $got == "$wanted" ]] || fail "$what: expected $wanted, saw $got"
}

expect "the page" 200 GET /
expect "a track" 200 GET /api/tracks/small/10025
expect "the page through localhost" 200 GET / -H "Host: localhost:$port"
expect "a foreign Host" 421 GET /api/manifest -H "Host: rebound.example:$port"
expect "dot segments" 400 GET /api/../../etc/passwd
expect "escaped dots" 400 GET /api/%2e%2e/%2e%2e/etc/passwd
expect "an escaped slash" 400 GET /api/tracks/small%2f10025
expect "a track outside the manifest" 404 GET /api/tracks/small/99999
expect "a change without an Origin" 403 POST /api/manifest
expect "a change from elsewhere" 403 POST /api/manifest -H "Origin: http://rebound.example"
expect "an event stream for a page elsewhere" 403 GET /api/events -H "Origin: http://rebound.example"
head -c 200000 /dev/zero | tr '\0' x >big.txt
expect "an oversize body" 413 POST /api/manifest -H "Origin: http://127.0.0.1:$port" --data-binary @big.txt
expect "serving on after them" 200 GET /api/manifest

# 200 requests at once, each on its own connection: every track and the manifest, then the page.
ids=$(curl -s "$url"api/manifest | grep -o '"id":[0-9]*,"part":"[^"]*","size":"[a-z]*"' |
  sed -E 's/"id":([0-9]+),"part":"[^"]*","size":"([a-z]+)"/\2\/\1/' | head -199)
{
  for t in $ids; do echo "${url}api/tracks/$t"; done
  echo "$url"
} >urls.txt
[[ $(wc -l <urls.txt) -eq 200 ]] || fail "200 at once: the manifest gave $(wc -l <urls.txt) URLs"
xargs -P 200 -n 1 curl -s -o /dev/null -w '%{http_code}\n' --max-time 30 <urls.txt >codes.txt || true
ok=$(grep -c '^200$' codes.txt || true)
[[ $ok -eq 200 ]] || fail "200 at once: $ok answered 200 ($(sort codes.txt | uniq -c | tr '\n' ' '))"
expect "serving on after 200 at once" 200 GET /api/manifest

# The same port again: refused, said, exit status 2.
set +e
"$reef" serve --root tree --port "$port" >/dev/null 2>taken.err
taken=$?
set -e
[[ $taken -eq 2 ]] || fail "a port in use: exit status $taken"
grep -q "another program has the port" taken.err || fail "a port in use: said $(cat taken.err)"

# A page's event stream while a design file is saved as editors save it: a new file renamed over the old.
curl -s -N --max-time 280 "${url}api/events" >events.txt &
pids+=($!)
sleep 0.5
module=tree/res/GameReefHuntRes/config/track/small/10023.cfg
mirror=tree/res/GameReefHuntRes/config/track/small/10027.cfg
before=$(wc -l <"$module")
mirror_sum=$(md5sum <"$mirror")
sed 's/{id = 10023, \(.*\)about = 2700}/{id = 10023, \1about = 2750}/' tree/designs/small/rings.toml >tree/designs/small/.rings.toml.new
mv tree/designs/small/.rings.toml.new tree/designs/small/rings.toml
for _ in $(seq 50); do
  grep -q '"changed":\["small/10023"' events.txt && break
  sleep 0.1
done
grep -q '"changed":\["small/10023"' events.txt || fail "a saved design: no event naming small 10023 ($(cat events.txt))"
after=$(wc -l <"$module")
[[ $after -eq $((before + 50)) ]] || fail "a saved design: the module has $after lines, expected $((before + 50))"
[[ $(md5sum <"$mirror") == "$mirror_sum" ]] || fail "a saved design: 10027, made from 10023's first records, changed"
curl -s "${url}api/tracks/small/10023" | grep -q '"repeats"' || fail "a saved design: the track's data is gone"

# A design that cannot be laid out: the module stays, the problem is said with its place.
sum=$(md5sum <"$module")
sed -i 's/{id = 10023, \(.*\)about = 2750}/{id = 10023, \1about = 5}/' tree/designs/small/rings.toml
for _ in $(seq 50); do
  grep -q 'rings.toml:[0-9]*:[0-9]*:' events.txt && break
  sleep 0.1
done
grep -q 'designs/small/rings.toml:[0-9]*:[0-9]*: small 10023' events.txt || fail "a faulty design: not said ($(tail -3 events.txt))"
[[ $(md5sum <"$module") == "$sum" ]] || fail "a faulty design: its module changed"

# A row gone from the track manifest: the track is no longer served, the pages are told to load again, and a track
# made from it says why it cannot be laid out. Every track is laid out again, which takes a while in a debug build.
grep -v 'id = 10023,' tree/designs/tracks.toml >tree/designs/.tracks.toml.new
mv tree/designs/.tracks.toml.new tree/designs/tracks.toml
for _ in $(seq 2400); do
  grep -q '"reload":true' events.txt && break
  sleep 0.1
done
grep -q '"reload":true' events.txt || fail "a manifest row removed: no reload ($(tail -2 events.txt))"
expect "a track gone from the manifest" 404 GET /api/tracks/small/10023
grep -q 'small 10027: small 10023: expected a row in designs/tracks.toml' events.txt ||
  fail "a manifest row removed: its image's fault not said"

# SIGTERM: exit status 0, soon, and no temporary file left beside the modules.
kill -TERM "$server"
set +e
timeout 10 tail --pid="$server" -f /dev/null
wait "$server"
stopped=$?
set -e
[[ $stopped -eq 0 ]] || fail "SIGTERM: exit status $stopped"
leftover=$(find tree -name '.*.reef-*' | head -3)
[[ -z $leftover ]] || fail "SIGTERM: temporaries left: $leftover"
[[ $failed -eq 0 ]] && echo "reef serve: all cases passed"
exit $failed
