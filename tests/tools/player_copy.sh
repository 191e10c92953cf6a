# Sourced by the player checks with MIREL as $1: the scratch folder of
# check.sh, and in it a copy of the player with its sample game ($dir, its
# settings in $dir/data/dravel.config).
mirel=$1
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

bin=$(dirname "$mirel")
dir=$work/player
mkdir "$dir"
cp "$mirel" "$bin/inf.dat" "$bin/dep.dat" "$bin/ver.dat" "$bin/dravel.config" "$dir/"
cp -r "$bin/data" "$dir/"
