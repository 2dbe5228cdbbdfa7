#!/usr/bin/env bash
# Load benchmark of solvane-server on the loopback interface, on demand (never part of ctest).
# Measures requests per second and the 99th-percentile latency of device login, sync merge
# and update check at 1, 16 and 64 concurrent clients, on SQLite and, when
# SOLVANE_BENCH_PG_URL (or SOLVANE_TEST_PG_URL) names a PostgreSQL database, on PostgreSQL.
# A static nginx answering a file of the update check's size, measured in the same run, is
# the ceiling: the last column gives each cell's req/s as a share of it.
#
#   bench/server/run.sh build-server/server/src/solvane-server [SECONDS_PER_CELL]
#
# Needs wrk, curl and nginx (nginx-light). Every run is bounded: 3 ceiling cells, then 9 cells
# of SECONDS_PER_CELL (default 5) per database.
set -euo pipefail

binary=$(realpath "${1:?usage: run.sh PATH/TO/solvane-server [SECONDS_PER_CELL]}")
seconds=${2:-5}
pg_url=${SOLVANE_BENCH_PG_URL:-${SOLVANE_TEST_PG_URL:-}}
work=$(mktemp -d)
server_pid=""
nginx_pid=""
declare -A ceiling # req/s of nginx by number of clients

cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_server() { # database-url
    local data="$work/data-$RANDOM"
    mkdir -p "$data"
    # 64 readers of a salon come from 64 addresses (or through a proxy): lift the per-address limit.
    local args=(--port 0 --data-dir "$data" --max-connections-per-address 0)
    [ -n "$1" ] && args+=(--database "$1")
    "$binary" "${args[@]}" >"$work/server.out" 2>"$work/server.log" &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q 'listening on' "$work/server.out" 2>/dev/null && break
        sleep 0.1
    done
    origin=$(sed -n 's/.*listening on //p' "$work/server.out")
    [ -n "$origin" ] || { echo "the server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
    printf 'PK\003\004 benchmark release' >"$work/release.zip"
    "$binary" publish --data-dir "$data" ${1:+--database "$1"} --platform windows --version-code 19 \
        --version-name 1.9.0 "$work/release.zip" >/dev/null 2>&1 || true # already there from an earlier run
}

start_nginx() {
    local root="$work/nginx" port
    mkdir -p "$root/www"
    chmod 755 "$work" "$root" "$root/www" # nginx's workers may run as another user
    # As large as the update check's answer.
    printf '{"update_available":true,"force":false,"latest":{"version_name":"1.9.0","version_code":19,"download_url":"/api/v1/update/download/windows/19/release.zip","release_notes":"","size_bytes":27,"sha256":"%064d"}}' 0 \
        >"$root/www/check.json"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    cat >"$root/nginx.conf" <<CONF
worker_processes auto;
pid $root/nginx.pid;
error_log $root/error.log;
daemon off;
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $root/body;
    proxy_temp_path $root/proxy;
    fastcgi_temp_path $root/fastcgi;
    uwsgi_temp_path $root/uwsgi;
    scgi_temp_path $root/scgi;
    keepalive_requests 100000;
    server {
        listen 127.0.0.1:$port;
        root $root/www;
        default_type application/json;
    }
}
CONF
    nginx -c "$root/nginx.conf" -p "$root" 2>"$root/start.log" &
    nginx_pid=$!
    origin="http://127.0.0.1:$port"
    for _ in $(seq 50); do
        curl -sf "$origin/check.json" >/dev/null && return
        sleep 0.1
    done
    echo "nginx did not start:" >&2
    cat "$root/start.log" "$root/error.log" >&2
    exit 1
}

stop_server() {
    kill "$server_pid" && wait "$server_pid" || true
    server_pid=""
}

# A reading record of 120 sections, as a device that has read five stages sends it.
sections=""
for stage in 01 02 03 04 05; do
    for section in $(seq 1 24); do
        sections+="\\\\\"stage_$stage.$section.1\\\\\":17650000$stage$(printf %03d "$section"),"
    done
done

write_scripts() {
    local tokens=""
    for i in $(seq 1 64); do
        local token
        token=$(curl -sf -X POST -H 'Content-Type: application/json' \
            -d "{\"userId\":\"bench-$i\",\"deviceId\":\"bench-$i\"}" "$origin/api/v1/auth/device-login" |
            sed 's/.*"token":"\([^"]*\)".*/\1/')
        tokens+="\"$token\","
    done
    cat >"$work/login.lua" <<LUA
local n = 0
request = function()
  n = n + 1
  local id = "bench-login-" .. (n % 500)
  return wrk.format("POST", "/api/v1/auth/device-login", {["Content-Type"] = "application/json"},
    '{"userId":"' .. id .. '","deviceId":"' .. id .. '"}')
end
LUA
    cat >"$work/merge.lua" <<LUA
local tokens = {$tokens}
local n = math.random(1000)
request = function()
  n = n + 1
  local body = '{"device_id":"1765000000000","entries":[{"key":"read_map","value":"{$sections\\\\"stage_06.1.1\\\\":' .. n ..
    '}","updated_at":"2026-05-01T09:30:00.000"},{"key":"settings_font","value":16,"updated_at":"2026-05-01T09:30:00.000"}]}'
  return wrk.format("POST", "/api/v1/sync/merge",
    {["Content-Type"] = "application/json", ["Authorization"] = "Bearer " .. tokens[n % #tokens + 1]}, body)
end
LUA
}

measure() { # name path-or-script clients
    local name=$1 target=$2 clients=$3 threads=2
    [ "$clients" -lt 2 ] && threads=1
    local args=(-t "$threads" -c "$clients" -d "${seconds}s" --latency --timeout 10s)
    if [[ $target == *.lua ]]; then
        args+=(-s "$target" "$origin")
    else
        args+=("$origin$target")
    fi
    local out
    out=$(wrk "${args[@]}")
    local rps p99 errors
    rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
    p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
    errors=$(awk '/Non-2xx|Socket errors/ {printf "%s ", $0}' <<<"$out")
    [ "$database" = nginx ] && ceiling[$clients]=$rps
    local share
    share=$(awk -v a="$rps" -v b="${ceiling[$clients]}" 'BEGIN { printf "%.1f %%", 100 * a / b }')
    printf '| %-8s | %-12s | %3s | %10s | %9s | %8s | %s\n' "$database" "$name" "$clients" "$rps" "$p99" "$share" \
        "${errors:-}"
}

run_database() { # name url
    database=$1
    start_server "$2"
    write_scripts
    for clients in 1 16 64; do
        measure login "$work/login.lua" "$clients"
        measure merge "$work/merge.lua" "$clients"
        measure update "/api/v1/update/check?platform=windows&version_code=18&device_id=bench" "$clients"
    done
    stop_server
}

echo "solvane-server load benchmark: $(nproc) cores, ${seconds}s per cell, loopback; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| database | request      |  c  |  req/s     | p99       | of nginx | errors"
echo "|----------|--------------|-----|------------|-----------|----------|-------"
database=nginx
start_nginx
for clients in 1 16 64; do
    measure static "/check.json" "$clients"
done
kill "$nginx_pid" && wait "$nginx_pid" || true
nginx_pid=""
run_database sqlite ""
if [ -n "$pg_url" ]; then
    run_database postgres "$pg_url"
else
    echo "(PostgreSQL skipped: set SOLVANE_BENCH_PG_URL or SOLVANE_TEST_PG_URL)"
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
