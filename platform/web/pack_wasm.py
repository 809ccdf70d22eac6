# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs the wasm inside varn.html: its base64 data: address gets the gzip-compressed module
instead, which the page unpacks with the browser's own DecompressionStream while compiling.
Base64 of raw wasm compresses badly, so this makes the file a third smaller, and smaller over
a compressing web server too. Usage: pack_wasm.py VARN_HTML (rewritten in place)."""
import base64
import gzip
import re
import sys

path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    page = f.read()
# The generated script's one address of the module, as a raw wasm (its magic "\0asm" in base64).
found = re.findall(r'"data:application/octet-stream;base64,(AGFzbQ[A-Za-z0-9+/=]*)"', page)
if len(found) != 1:
    sys.exit(f"{path}: expected one wasm data: address, found {len(found)}")
wasm = base64.b64decode(found[0])
packed = base64.b64encode(gzip.compress(wasm, 9, mtime=0)).decode("ascii")
with open(path, "w", encoding="utf-8") as f:
    f.write(page.replace(found[0], packed))
