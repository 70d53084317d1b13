#!/usr/bin/env bash
# The profile files the deployment ships (every *.ini under the folder given) are read in the
# code page (GBK) by the program and by the peers: each must be GBK text, and one with bytes
# beyond ASCII must not also be UTF-8 text, which is what an editor saving in UTF-8 leaves and
# what the readers would decode a second time. Enciphered files are left out here: their plain
# text is checked by the settings cipher's tests.
set -euo pipefail
deploy=$1  # the deployment folder (deploy/)
enciphered=(Connect.ini)

status=0
while IFS= read -r -d '' file; do
    name=$(basename "$file")
    if printf '%s\n' "${enciphered[@]}" | grep -qxF "$name"; then
        continue
    fi
    if ! iconv -f GBK -t UTF-8 "$file" >/dev/null 2>&1; then
        echo "not in the code page (GBK): $file" >&2
        status=1
    elif LC_ALL=C grep -qP '[\x80-\xFF]' "$file" && iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1; then
        echo "UTF-8 text where the code page (GBK) is read: $file" >&2
        status=1
    fi
done < <(find "$deploy" -type f -name '*.ini' -print0)
exit $status
