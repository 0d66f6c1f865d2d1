#!/bin/sh
# Stands in for the package installer of the settings page's software update in the demo and
# the tests, so that nothing is ever installed on the machine running them:
#   update-stand-in.sh [--exit N] [--hang] PACKAGE
# prints what it would install and exits with N (default 0; 1 and 2 are the installer's own
# failures, anything else an unexpected end); --hang never ends (the update's time-out).
code=0
hang=
while [ $# -gt 1 ]; do
    case "$1" in
        --exit) code="$2"; shift 2 ;;
        --hang) hang=1; shift ;;
        *) break ;;
    esac
done
echo "stand-in installer: would install $1"
if [ -n "$hang" ]; then
    while :; do sleep 1; done
fi
if [ "$code" != 0 ]; then
    echo "stand-in installer: failing with status $code for $1" >&2
fi
exit "$code"
