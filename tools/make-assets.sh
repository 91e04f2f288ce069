#!/usr/bin/env bash
# Regenerates all art and sounds under assets/ (and the advert creatives under server/assets/ads/) from the
# generators in this folder.
# Needs node 20, rsvg-convert (apt-get install -y librsvg2-bin) and pngquant (apt-get install -y pngquant).
set -euo pipefail
cd "$(dirname "$0")"
node make-art.js "$@"
node make-sounds.js
node make-adverts.js
