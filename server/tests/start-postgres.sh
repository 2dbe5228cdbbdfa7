#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the server's tests, reachable only through a
# unix socket inside its own temporary directory, and prints the shell lines that point
# the tests at it:
#   pg_env=$(server/tests/start-postgres.sh)   # fails loudly when the cluster cannot start
#   eval "$pg_env"                             # sets SOLVANE_TEST_PG_URL and SOLVANE_TEST_PG_DIR
#   ctest ...
#   server/tests/stop-postgres.sh "$SOLVANE_TEST_PG_DIR"
# Run as root (CI) the cluster runs as the postgres user.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
    echo "start-postgres.sh: PostgreSQL is not installed (apt-get install postgresql)" >&2
    exit 1
fi

# /tmp: the postgres user must reach it, and socket paths must stay short.
dir=$(mktemp -d /tmp/solvane-pg.XXXXXX)
trap 'echo "start-postgres.sh: failed; logs:" >&2; cat "$dir"/*.log >&2 2>/dev/null || true' ERR
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$dir"
    as_owner=(runuser -u postgres --)
fi

port=54329
"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U solvane -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
"${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=off" start >/dev/null
"${as_owner[@]}" "$bin/createdb" -h "$dir" -p "$port" -U solvane solvane_test

echo "export SOLVANE_TEST_PG_URL='postgresql://solvane@localhost/solvane_test?host=$dir&port=$port'"
echo "export SOLVANE_TEST_PG_DIR='$dir'"
