#!/usr/bin/env bash
# The protected installation end to end. As root: builds the protected wisplet-authority,
# wisplet-admin and wisplet-system-probe (the browser's logic without its windows) with their
# root folder moved under a temporary folder, makes a temporary group and a child's account,
# sets the account up with wisplet-admin, and then, as that account (setpriv), shows what the
# child can and cannot do. Everything it made is removed at the end.
#   TestProtectedInstallation.sh SOURCE_DIR BUILD_DIR CXX_COMPILER
set -uo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the protected installation test makes a group and an account, so it runs as root only (CI runs as root)."
    exit 77
fi
for tool in setpriv useradd userdel groupadd groupdel cmake sha256sum; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing."
        exit 77
    fi
done

SOURCE=$1
BUILD=$2
CXX=$3
ROOT=$(mktemp -d /tmp/wisplet-system.XXXXXX)
chmod 755 "$ROOT"
GROUP=wsys$$
CHILD=wchild$$
PASSWORD='Secret Pw 1'
passed=0
failed=0

cleanup() {
    userdel "$CHILD" >/dev/null 2>&1
    getent group "$CHILD" >/dev/null && groupdel "$CHILD" >/dev/null 2>&1
    groupdel "$GROUP" >/dev/null 2>&1
    rm -rf "$ROOT"
}
[ -n "${WISPLET_SYSTEM_KEEP:-}" ] || trap cleanup EXIT

check() { # check DESCRIPTION COMMAND...: passes when the command succeeds
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "PASS: $what"
    else
        failed=$((failed + 1))
        echo "FAIL: $what"
    fi
}
refused() { ! "$@" 2>/dev/null; }

echo "== building the protected programs (root $ROOT, group $GROUP)"
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_INSTALL_PREFIX=/usr -DWISPLET_BENCH=OFF \
        -DWISPLET_PROTECTED=ON >/dev/null || exit 1
fi
# Only the file that holds the fixed paths is built again for a new root.
cmake -S "$SOURCE" -B "$BUILD" -DWISPLET_ROOT_PREFIX="$ROOT" -DWISPLET_GROUP="$GROUP" >/dev/null || exit 1
cmake --build "$BUILD" -j "$(nproc)" --target wisplet-authority wisplet-admin wisplet-system-probe >"$ROOT/build.log" 2>&1 || {
    tail -40 "$ROOT/build.log"
    exit 1
}

groupadd "$GROUP" || exit 1
useradd --no-create-home --home-dir "$ROOT/home/$CHILD" --shell /usr/sbin/nologin "$CHILD" || exit 1
mkdir -p "$ROOT/home/$CHILD" "$ROOT/usr/bin"
chown "$CHILD:" "$ROOT/home/$CHILD"

PROBE=$ROOT/usr/bin/wisplet-system-probe
ADMIN=$ROOT/usr/bin/wisplet-admin
cp "$BUILD/tests/system/wisplet-system-probe" "$PROBE"
cp "$BUILD/src/admin/wisplet-admin" "$ADMIN"
AUTHORITY=$("$PROBE" paths | sed -n 's/^authority //p')
STORE=$("$PROBE" paths | sed -n 's/^store //p')
DATA=$("$PROBE" paths | sed -n 's/^data //p')/$CHILD
mkdir -p "$(dirname "$AUTHORITY")"
cp "$BUILD/src/authority/wisplet-authority" "$AUTHORITY"
chown "root:$GROUP" "$AUTHORITY"
chmod 2755 "$AUTHORITY"

# The child's own processes: its account and groups, no capabilities, a plain environment.
as_child() {
    setpriv --reuid="$CHILD" --regid="$CHILD" --init-groups \
        env -i HOME="$ROOT/home/$CHILD" PATH=/usr/bin:/bin LOGNAME="$CHILD" "$@"
}
# The data files and who owns what in the folder (the attempt record changes with every try).
snapshot() {
    (cd "$DATA" && sha256sum Sites.cds schedule.dat && ls -A)
    stat -c '%n %U %G %a' "$DATA" "$DATA"/*
}

# The starter list the package ships, which setup copies into a new folder.
STARTER=$ROOT/usr/share/wisplet/DWXSafeSites.txt
mkdir -p "$(dirname "$STARTER")"
cp "$SOURCE/data/starter/DWXSafeSites.txt" "$STARTER"

echo "== setting up $CHILD"
check "setup makes the folder and registers the password" \
    sh -c "printf '%s\n%s\nPet?\nRex\n' '$PASSWORD' '$PASSWORD' | '$ADMIN' setup '$CHILD' >/dev/null"
check "the store is root's and the group's only" test "$(stat -c '%U %G %a' "$STORE")" = "root $GROUP 660"
check "the data folder is root's, written by the group only" \
    test "$(stat -c '%U %G %a' "$DATA")" = "root $GROUP 2775"
check "setup copied the starter safe list, readable by the child" \
    sh -c "cmp -s '$STARTER' '$DATA/DWXSafeSites.txt' && test \"\$(stat -c '%U %G %a' '$DATA/DWXSafeSites.txt')\" = 'root $GROUP 664'"
check "the data files are root's, written by the group only" \
    test "$(stat -c '%U %G %a' "$DATA/Sites.cds" "$DATA/schedule.dat" | sort -u)" = "root $GROUP 664"
"$ADMIN" --user "$CHILD" schedule disallow mon 20-23 >/dev/null
"$ADMIN" --user "$CHILD" sites add www.kept.example Kept >/dev/null
BEFORE=$(snapshot)

echo "== what the child's account cannot do"
check "cannot read the password store" refused as_child cat "$STORE"
check "cannot even list the store's folder" refused as_child ls "$(dirname "$STORE")"
check "cannot append to the safe list" refused as_child sh -c "echo http://www.anything.example >> '$DATA/DWXSafeSites.txt'"
check "cannot append to Sites.cds" refused as_child sh -c "echo x >> '$DATA/Sites.cds'"
check "cannot empty schedule.dat" refused as_child truncate -s 0 "$DATA/schedule.dat"
check "cannot delete schedule.dat" refused as_child rm -f "$DATA/schedule.dat"
check "cannot rename a data file" refused as_child mv "$DATA/Sites.cds" "$DATA/Sites.old"
check "cannot put a file of its own in the folder" refused as_child touch "$DATA/new"
check "cannot change a file's mode" refused as_child chmod 666 "$DATA/Sites.cds"
check "cannot rename the data folder" refused as_child mv "$DATA" "$DATA.moved"
check "cannot write the attempt record" refused as_child sh -c "echo '0 0' > '$DATA/attempts'"
# A lock held by the child would keep the parent from changing the hours.
check "cannot take the lock of schedule.dat" refused as_child flock -n "$DATA/schedule.dat.lock" true
check "cannot take the lock of the store" refused as_child flock -n "$STORE.lock" true
echo wrong | as_child "$ADMIN" sites add www.anything.example Mine >/dev/null 2>&1
check "sites add with a wrong password exits 5" test $? -eq 5
echo wrong | as_child "$ADMIN" schedule allow all 0-23 >/dev/null 2>&1
check "schedule allow with a wrong password exits 5" test $? -eq 5
echo wrong | as_child "$ADMIN" sites remove www.kept.example >/dev/null 2>&1
check "sites remove with a wrong password exits 5" test $? -eq 5
printf 'wrong\nchild pw\nchild pw\nQ\nA\n' | as_child "$ADMIN" password >/dev/null 2>&1
check "password with a wrong current password exits 5" test $? -eq 5
# A store of the child's own (a password in clear, as old versions wrote it) is not looked at.
mkdir -p "$ROOT/home/$CHILD/fake/DWX"
printf '[SOFTWARE]\nDWX\\Wisplet\\parentAccess=childpw\n' > "$ROOT/home/$CHILD/fake/DWX/Wisplet.conf"
chown -R "$CHILD:" "$ROOT/home/$CHILD/fake"
echo childpw | as_child env XDG_CONFIG_DIRS="$ROOT/home/$CHILD/fake" TZ=UTC-12 "$ADMIN" sites add www.anything.example Mine >/dev/null 2>&1
check "XDG_CONFIG_DIRS with a store of the child's own opens nothing" test $? -eq 5
check "the browser's check refuses the child's own store's password" \
    refused as_child env XDG_CONFIG_DIRS="$ROOT/home/$CHILD/fake" "$PROBE" check childpw
check "nothing in the data folder changed" test "$(snapshot)" = "$BEFORE"

echo "== what the parent's password does"
echo "$PASSWORD" | as_child "$ADMIN" sites add www.allowed.example Allowed >/dev/null 2>&1
check "sites add with the password works" test $? -eq 0
echo "$PASSWORD" | as_child "$ADMIN" schedule allow mon 20 >/dev/null 2>&1
check "schedule allow with the password works" test $? -eq 0
check "the list has the new site and the old one" \
    sh -c "'$ADMIN' --user '$CHILD' sites list | grep -q '^http://www.allowed.example/\?	Allowed\$' && '$ADMIN' --user '$CHILD' sites list | grep -q 'www.kept.example'"
check "Monday 20:00 is allowed, 21:00 still locked" \
    test "$(od -An -tu1 -j19 -N2 "$DATA/schedule.dat" | tr -s ' ')" = " 0 1"
check "the files still belong to root after the authority wrote them" \
    test "$(stat -c '%U %G %a' "$DATA/Sites.cds" "$DATA/schedule.dat" | sort -u)" = "root $GROUP 664"

echo "== another working folder, TZ and XDG_CONFIG_DIRS change nothing"
check "the browser works in the account's data folder whatever the caller's" \
    test "$(cd /tmp && as_child "$PROBE" where | head -1)" = "$DATA"
check "the browser reads the same list from any folder" \
    test "$(cd / && as_child env XDG_CONFIG_DIRS=/nowhere "$PROBE" sites | sort)" = "$("$ADMIN" --user "$CHILD" sites list | sort)"
check "TZ does not move the browser's clock" \
    test "$(as_child env TZ=UTC-12 "$PROBE" where | tail -1)" = "$(as_child "$PROBE" where | tail -1)"
check "the admin tool shows the same list from another folder" \
    test "$(cd "$ROOT/home/$CHILD" && as_child "$ADMIN" sites list | sort)" = "$("$ADMIN" --user "$CHILD" sites list | sort)"
check "an account that is not set up is told how to set it up" \
    sh -c "setpriv --reuid=nobody --regid=nogroup --clear-groups '$PROBE' where | grep -q 'Wisplet is not set up for this account. A parent can set it up with: sudo wisplet-admin setup nobody'"

echo "== wrong passwords wait"
# Each check costs the same hashing, so only a wait makes one slower by most of a second. The
# waits are the same in every round, so a round spoilt by the load of the machine (a check
# delayed by other work) is tried again; a wait in the wrong place shows in every round.
millis() { echo $(($(date +%s%N) / 1000000)); }
round=1
while :; do
    check "the right password clears the count (round $round)" as_child "$PROBE" check "$PASSWORD"
    slowest=0
    for i in 1 2 3 4 5; do
        start=$(millis)
        as_child "$PROBE" check "guess $i"
        took=$(($(millis) - start))
        [ "$took" -le "$slowest" ] || slowest=$took
    done
    start=$(millis)
    as_child "$PROBE" check "guess 6"
    sixth=$(($(millis) - start))
    echo "round $round: the slowest of the first five wrong passwords took $slowest ms, the sixth $sixth ms"
    start=$(millis)
    as_child "$PROBE" check "$PASSWORD"
    code=$?
    right=$(($(millis) - start))
    [ "$slowest" -lt $((sixth - 700)) ] || [ "$round" -ge 3 ] || { round=$((round + 1)); continue; }
    break
done
check "the sixth wrong password waits a second" test "$sixth" -ge 900
check "the first five waited for nothing" test "$slowest" -lt $((sixth - 700))
check "after six wrong ones the right password waits its turn (two seconds) and passes" \
    sh -c "test $code -eq 0 && test $right -ge 1900"

echo "== an approval made in the browser"
check "\"The entire website\" with the password is accepted" \
    as_child "$PROBE" approve-site 'http://kids.example:8080/games/page?x=1' 'Kids' "$PASSWORD"
check "the site is in Sites.cds afterwards, with its title" \
    sh -c "'$ADMIN' --user '$CHILD' sites list | grep -q '^http://kids.example	Kids\$'"
check "and the sites added before are kept" \
    sh -c "'$ADMIN' --user '$CHILD' sites list | grep -q www.allowed.example"
check "a wrong password in the approval adds nothing" \
    refused as_child "$PROBE" approve-site 'http://other.example/' 'Other' 'guess'
check "Sites.cds has no other.example" sh -c "! '$ADMIN' --user '$CHILD' sites list | grep -q other.example"

echo "== the activity record, kept through the authority"
sides() { stat -c '%U %G %a' "$DATA/activity.db" "$DATA/activity.db-wal" "$DATA/activity.db-shm" | sort -u; }
check "setup made the record and its -wal and -shm, root's, readable by the child" test "$(sides)" = "root $GROUP 664"
check "setup made allowance.dat with its swap and lock files" \
    test "$(stat -c '%U %G %a' "$DATA/allowance.dat" "$DATA/allowance.dat.swap" | sort -u)" = "root $GROUP 664"
check "the browser's run records through the authority" \
    as_child "$PROBE" browse http://kids.example/play http://bad.example/ http://later.example/ask
check "a second run records again (Ask later of another page)" \
    as_child "$PROBE" browse http://kids.example/again http://bad.example/ http://later.example/other
ACTIVITY=$(as_child "$ADMIN" --json activity)
has() { echo "$ACTIVITY" | tr -d ' \n' | grep -q "$1"; }
check "the page shown is in the record with its title and minute" \
    has '"address":"http://kids.example/play","seconds":60,"time":"[^"]*","title":"Kidspage"'
check "the refusal is in the record" has '"address":"http://bad.example/","frame":"main"'
check "and the quiet frame refusal" has '"address":"http://bad.example/frame","frame":"quiet"'
check "the day's active time is kept for the next run" test "$(as_child "$PROBE" active-seconds)" = 600
check "the record's files are still root's after the authority wrote them" test "$(sides)" = "root $GROUP 664"
REQUESTS=$(as_child "$ADMIN" requests)
ASKED=$(echo "$REQUESTS" | awk -F'\t' '$3 == "http://later.example/ask" { print $1 }')
OTHER=$(echo "$REQUESTS" | awk -F'\t' '$3 == "http://later.example/other" { print $1 }')
check "Ask later put both addresses among the waiting requests" sh -c "test -n '$ASKED' && test -n '$OTHER'"
check "the child's own SQLite cannot delete rows" refused as_child "$PROBE" write-record "DELETE FROM pages"
check "nor decide a request" refused as_child "$PROBE" write-record "UPDATE requests SET state = 'allowed site'"
record_line() { printf '%s\n' "$1" | as_child "$AUTHORITY" record 2>/dev/null; }
check "the authority refuses a line that would delete" refused record_line "delete pages"
check "the authority refuses SQL for a kind" refused record_line "page;DELETE%20FROM%20pages 1"
check "the authority refuses a title for a page of another run" refused record_line "title 1 Forged"
check "the authority refuses a request written as decided" \
    refused record_line "ask $(date +%Y-%m-%dT%H:%M:%S) main http%3A%2F%2Fx.example%2F x allowed%20site"
check "the authority refuses a row dated long ago" \
    refused record_line "refusal 2001-01-01T00:00:00 main http%3A%2F%2Fx.example%2F x main"
check "a lower active time is taken but changes nothing" record_line "active $(date +%Y-%m-%d) 5"
check "the active time stays at its highest" test "$(as_child "$PROBE" active-seconds)" = 600
check "the record is as it was" test "$(as_child "$ADMIN" --json activity)" = "$ACTIVITY"
echo wrong | as_child "$ADMIN" requests refuse "$ASKED" >/dev/null 2>&1
check "deciding a request with a wrong password exits 5" test $? -eq 5
check "the Activity tab's Refuse with a wrong password decides nothing" refused as_child "$PROBE" decide "$OTHER" refused guess
check "both requests still wait" test "$(as_child "$ADMIN" requests)" = "$REQUESTS"
echo "$PASSWORD" | as_child "$ADMIN" requests allow "$ASKED" >/dev/null 2>&1
check "requests allow with the password works" test $? -eq 0
check "the allowed request's site is on the parent's list" \
    sh -c "'$ADMIN' --user '$CHILD' sites list | grep -q '^http://later.example'"
check "the Activity tab's Refuse with the password decides" as_child "$PROBE" decide "$OTHER" refused "$PASSWORD"
check "no request waits any more" test "$(as_child "$ADMIN" requests)" = "No request waits for a parent."

echo "== the daily allowance, set through the authority"
minutes() { od -An -tu2 -N4 "$DATA/allowance.dat" | tr -s ' '; }
echo wrong | as_child "$ADMIN" allowance set mon 30 >/dev/null 2>&1
check "allowance set with a wrong password exits 5" test $? -eq 5
check "the settings window's minutes with a wrong password are refused" refused as_child "$PROBE" allowance guess 2 45
check "allowance.dat is unchanged" test "$(minutes)" = " 0 0"
echo "$PASSWORD" | as_child "$ADMIN" allowance set mon 30 >/dev/null 2>&1
check "allowance set with the password works" test $? -eq 0
check "the settings window saves Tuesday's minutes with the password" as_child "$PROBE" allowance "$PASSWORD" 2 45
check "allowance.dat holds both, Monday's kept" test "$(minutes)" = " 30 45"
check "allowance.dat is still root's" test "$(stat -c '%U %G %a' "$DATA/allowance.dat")" = "root $GROUP 664"

echo "== the settings window and the forgotten password"
check "the settings window saves a locked hour and an added site through the authority" \
    as_child "$PROBE" settings "$PASSWORD"
check "Sunday 10:00 is locked in schedule.dat" test "$(od -An -tu1 -j153 -N1 "$DATA/schedule.dat" | tr -d ' ')" = 1
check "the hours set before are kept" test "$(od -An -tu1 -j19 -N2 "$DATA/schedule.dat" | tr -s ' ')" = " 0 1"
check "the added site is in Sites.cds, with the approved one" \
    sh -c "'$ADMIN' --user '$CHILD' sites list | grep -q '^http://settings.example/	Settings\$' && '$ADMIN' --user '$CHILD' sites list | grep -q '^http://kids.example	Kids\$'"
check "the settings window with a wrong password saves nothing" refused as_child "$PROBE" settings guess
check "the forgotten password comes back for the right answer" \
    test "$(as_child "$PROBE" forgot ' rex ' | tail -1)" = "$PASSWORD"
check "a wrong answer brings nothing" refused as_child "$PROBE" forgot Fido
check "the Set Password tab changes the password" as_child "$PROBE" change-password "$PASSWORD" 'New Pw 2'
check "the old password no longer opens anything" refused as_child "$PROBE" check "$PASSWORD"
check "the new one does" as_child "$PROBE" check 'New Pw 2'
check "the store is still closed to the child" test "$(stat -c '%U %G %a' "$STORE")" = "root $GROUP 660"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
