#!/usr/bin/env bash
# Every install rule names a component, and the components part the
# installation between them: installed one at a time (cmake --install
# --component), each file comes from one component alone, and together they
# install what the plain cmake --install does. A rule without a component,
# or with another one, would reach none of the packages, which are made of
# these components.
# Usage: components.sh <build dir> <configuration>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
build="$1"
config="$2"
components=(programs data library development python)

# installed <folder>: the files (and links) installed there, one a line.
installed() { (cd "$1" && find . ! -type d -printf '%P\n' | sort); }

cmake --install "$build" --config "$config" --prefix "$tmp/all" >/dev/null
for component in "${components[@]}"; do
    cmake --install "$build" --config "$config" --prefix "$tmp/$component" \
        --component "$component" >/dev/null
    [[ -d $tmp/$component ]] || mkdir "$tmp/$component"
    installed "$tmp/$component" | sed "s|\$| $component|"
done >"$tmp/by-component"

twice="$(cut -d' ' -f1 "$tmp/by-component" | sort | uniq -d)"
[[ -z $twice ]] || fail "installed by two components: $(grep -F -f <(echo "$twice") "$tmp/by-component" | xargs)"
missing="$(comm -23 <(installed "$tmp/all") <(cut -d' ' -f1 "$tmp/by-component" | sort))"
[[ -z $missing ]] || fail "installed by none of the components ${components[*]}: $(echo "$missing" | xargs)"
extra="$(comm -13 <(installed "$tmp/all") <(cut -d' ' -f1 "$tmp/by-component" | sort))"
[[ -z $extra ]] || fail "installed by a component, not by the plain install: $(echo "$extra" | xargs)"
echo "OK: $(wc -l <"$tmp/by-component") files, each in one of the components ${components[*]}"
