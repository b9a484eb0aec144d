#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Tindrel need, skipping those
# already installed. Runs as root (or through sudo when available).
set -euo pipefail

packages=(
    build-essential cmake ninja-build lld pkg-config git ccache
    juce-modules-source juce-tools
    libcurl4-gnutls-dev libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxrender-dev libxtst-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth procps python3 openssl util-linux locales
    # The standalone program's JACK test: a JACK server (its dummy driver) and ALSA's jack plug-in.
    jackd2 libasound2-plugins
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All build packages are installed."
else
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, so that the tests of locale-independent number reading run under
# one. Generated only when missing.
comma_locale="de_DE.UTF-8"
installed_locales="$(locale -a 2>/dev/null || true)"
if grep -qix 'de_DE\.utf-\?8' <<<"$installed_locales"; then
    echo "The locale $comma_locale is installed."
else
    echo "Generating the locale $comma_locale"
    if grep -q "^# *$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
        "${sudo_cmd[@]}" sed -i "s/^# *\($comma_locale UTF-8\)/\1/" /etc/locale.gen
    elif ! grep -q "^$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
        echo "$comma_locale UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo_cmd[@]}" locale-gen
fi
