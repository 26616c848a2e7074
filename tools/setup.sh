# Shared by ./play and ./check, which source it from the top of the repository.

install_packages() {
    local package missing=() sudo=()
    for package in $(grep -vE '^(#|$)' tools/packages.txt); do
        [ "$(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | head -n 1)" = installed ] ||
            missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing the packages that Puffmere needs: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The independent table and storage servers that the cloud's tests run against, at the versions of their lock file.
# They go into build/cloud-servers, beside the builds, so that nothing of theirs mixes with the sources.
# Debian's npm comes with Debian's nodejs; a machine whose Node.js brings its own npm keeps that one.
install_cloud_servers() {
    local source=tools/cloud-servers target=build/cloud-servers sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if ! command -v npm >/dev/null; then
        "${sudo[@]}" apt-get update -qq
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
    fi
    mkdir -p "$target"
    cp -p "$source/package.json" "$source/package-lock.json" "$source/serve.js" "$target/"
    [ "$target/node_modules/.package-lock.json" -nt "$target/package-lock.json" ] && return 0
    echo "Installing the cloud's test servers"
    (cd "$target" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" --log-level=WARNING || return
    cmake --build --preset "$preset" --target "${@:-all}"
}
