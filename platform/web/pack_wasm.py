# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs the wasm inside varn.html, lets the page's own script run the generated one, and writes the
page's words in.
The generated script's base64 data: address of the module goes; the gzip-compressed module goes
in base64 into the page's element for it, <script type="application/octet-stream"
id="varn-wasm">, and the generated script's text into <script type="text/plain" id="varn-glue">,
both before the page's script. That one unpacks the module with the browser's own
DecompressionStream, starts its compilation, which goes on off the main thread, and only then
runs the generated script, so that both go on at once. Base64 of raw wasm compresses badly, so
gzip makes the file a third smaller, and smaller over a compressing web server too; zopfli writes
that gzip stream about 5 % smaller than gzip -9 does, read by the same DecompressionStream. The page's
own comments are left out.
The page's words are the words catalogue's, as PAGE_WORDS (page_words.cpp, built for this host)
prints them: as JSON into <script type="application/json" id="varn-words">, from which the page's
script takes every text it shows, and in German into every element with data-word="NAME" (with
its data-value for the "{}"), so that the page reads as German before its script runs. Every
name the page uses (a kPage... name) must be one of the catalogue's, and every one of them used.
The generated script is minified by esbuild (Debian's package).
Usage: pack_wasm.py VARN_HTML PAGE_WORDS ESBUILD (VARN_HTML rewritten in place)."""
import base64
import html
import json
import re
import subprocess
import sys
import tempfile

path, page_words, esbuild = sys.argv[1], sys.argv[2], sys.argv[3]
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
# The file system's error type takes its prototype from Error.prototype itself rather than from an
# Error made for it at its set-up: making that first Error costs 3 to 4 ms before the first
# frame wherever DevTools listen (the engine collects the source positions of the whole script
# for its stack), and the prototype's stack was never read. Its errors stay instanceof Error
# and print as before ("Error: FS error").
errno_prototype = "FS.ErrnoError.prototype=new Error;"
if generated.count(errno_prototype) != 1:
    sys.exit(f"{path}: expected one {errno_prototype!r} in the generated script")
generated = generated.replace(errno_prototype, "FS.ErrnoError.prototype=Object.create(Error.prototype);")


def minified(script):
    return subprocess.run([esbuild, "--minify", "--log-level=warning"], input=script, check=True,
                          capture_output=True, text=True).stdout


# The generated script runs in a function of its own, so that esbuild may shorten every name in
# it, not only those inside its functions; the page's script and its tests reach the few it needs
# (the folder's file system, its storage, the memory, the text decoder) as before, on window.
# They are getters, defined first: the page's instantiateWasm, called while the script runs, takes
# the file system, and the memory's growth replaces HEAPU8.
names = ["FS", "IDBFS", "UTF8ToString", "HEAPU8"]
getters = ",".join(f"{name}:{{get:()=>{name}}}" for name in names)
wrapped = f"(Module=>{{Object.defineProperties(window,{{{getters}}});\n{generated}\n}})(window.Module)"
generated = minified(wrapped)
# The page's comments are for its source: the page the browser loads goes without them. Whole
# lines of // comments and comments after code in its script (a "//" after a blank and before
# one; its strings hold none), /* */ in its style sheet, and <!-- --> but the licence line.
page = re.sub(r"(?m)^[ \t]*//( .*)?\n|[ \t]+// [^\n]*$", "", page)
page = re.sub(r"(?s)[ \t]*/\*.*?\*/\n", "", page)
page = re.sub(r"(?s)<!--(?! SPDX).*?-->\n", "", page)

words = json.loads(subprocess.run([page_words], check=True, capture_output=True, text=True).stdout)
used = set(re.findall(r"\bkPage\w+", page))
if used - words.keys() or words.keys() - used:
    sys.exit(f"{path}: names the page uses without a word: {sorted(used - words.keys())}; "
             f"words the page does not use: {sorted(words.keys() - used)}")


# The page's own script goes minified too, as esbuild shortens its names (its words' names are
# strings and stay).
own = one(r'\n<script>\n("use strict";.*?)</script>\n', "script of the page's own")
page = page.replace(own, minified(own))


def german(element):
    start, name = element.group(1), element.group(3)
    value = re.search(r' data-value="([^"]*)"', start)
    value = html.unescape(value.group(1)) if value else ""
    text = words[name]["de"].replace("{}", value, 1).replace("{}", "")
    return start + html.escape(text, quote=False) + element.group(4)


tagged = len(re.findall(r' data-word="', page))
page, filled = re.subn(r'(<(\w+)\b[^>]* data-word="(\w+)"[^>]*>)(</\2>)', german, page)
if filled != tagged:
    sys.exit(f"{path}: {tagged - filled} elements with data-word are not empty")
element = '<script type="application/json" id="varn-words"></script>'
one(re.escape(element), f"empty {element}")
# In a script element "</" could end it early.
as_json = json.dumps(words, ensure_ascii=False, separators=(",", ":")).replace("</", "<\\/")
page = page.replace(element, element.replace("></", ">" + as_json + "</"))

wasm = '<script type="application/octet-stream" id="varn-wasm"></script>'
glue = '<script type="text/plain" id="varn-glue"></script>'
for element in (wasm, glue):
    one(re.escape(element), f"empty {element}")
def gzipped(data):
    with tempfile.NamedTemporaryFile(suffix=".wasm") as module:
        module.write(data)
        module.flush()
        return subprocess.run(["zopfli", "--gzip", "-c", module.name], check=True,
                              stdout=subprocess.PIPE).stdout


packed = base64.b64encode(gzipped(base64.b64decode(raw))).decode("ascii")
page = page.replace(wasm, wasm.replace("></", ">" + packed + "</"))
page = page.replace(glue, glue.replace("></", ">" + generated + "</"))
with open(path, "w", encoding="utf-8") as f:
    f.write(page)
