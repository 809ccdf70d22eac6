# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs the wasm inside varn.html and lets the page's own script run the generated one.
The generated script's base64 data: address of the module goes; the gzip-compressed module goes
in base64 into the page's element for it, <script type="application/octet-stream"
id="varn-wasm">, and the generated script's text into <script type="text/plain" id="varn-glue">,
both before the page's script. That one unpacks the module with the browser's own
DecompressionStream, starts its compilation, which goes on off the main thread, and only then
runs the generated script, so that both go on at once. Base64 of raw wasm compresses badly, so
gzip makes the file a third smaller, and smaller over a compressing web server too. The page's
own comments are left out.
Usage: pack_wasm.py VARN_HTML (rewritten in place)."""
import base64
import gzip
import re
import sys

path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    page = f.read()


def one(pattern, what):
    found = re.findall(pattern, page, re.S)
    if len(found) != 1:
        sys.exit(f"{path}: expected one {what}, found {len(found)}")
    return found[0]


# The generated script's one address of the module, as a raw wasm (its magic "\0asm" in base64).
prefix = '"data:application/octet-stream;base64,'
raw = one(re.escape(prefix) + r'(AGFzbQ[A-Za-z0-9+/=]*)"', "wasm data: address")
# The address stays a data: address, an empty one, so that the generated script looks for no
# file of the module; with the page's instantiateWasm it reads it no more.
page = page.replace(prefix + raw + '"', prefix + '"')
# The generated script, the one after the page's own.
generated = one(r"\n<script>\n(var Module=typeof Module.*?)</script>\n", "generated script")
page = page.replace("\n<script>\n" + generated + "</script>\n", "\n")
# The page's comments are for its source: the page the browser loads goes without them. Whole
# lines of // comments and comments after code in its script (a "//" after a blank and before
# one; its strings hold none), /* */ in its style sheet, and <!-- --> but the licence line.
page = re.sub(r"(?m)^[ \t]*//( .*)?\n|[ \t]+// [^\n]*$", "", page)
page = re.sub(r"(?s)[ \t]*/\*.*?\*/\n", "", page)
page = re.sub(r"(?s)<!--(?! SPDX).*?-->\n", "", page)
wasm = '<script type="application/octet-stream" id="varn-wasm"></script>'
glue = '<script type="text/plain" id="varn-glue"></script>'
for element in (wasm, glue):
    one(re.escape(element), f"empty {element}")
packed = base64.b64encode(gzip.compress(base64.b64decode(raw), 9, mtime=0)).decode("ascii")
page = page.replace(wasm, wasm.replace("></", ">" + packed + "</"))
page = page.replace(glue, glue.replace("></", ">" + generated + "</"))
with open(path, "w", encoding="utf-8") as f:
    f.write(page)
