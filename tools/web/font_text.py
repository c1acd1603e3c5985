#!/usr/bin/env python3
"""Every character the game can draw from its content, for the browser's font.

    font_text.py --out build/chars.txt content/language/*.json content/levels/*.txt ...

The browser build packs a copy of the text face cut down to these characters
(pyftsubset --text-file), computed afresh at every build from the files as they
are: every string of the JSON files (the language files, the update popup's
texts), the "; key: value" header lines of the level files (their titles and
notes), and printable ASCII for what the code writes itself (numbers, the test
ads' labels). A file that cannot be read or parsed stops the build, naming it.
"""
import argparse
import json
import sys


def strings(value):
    """Every string inside a parsed JSON document, keys left out."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)


def level_texts(text):
    """The values of a level file's header lines ("; title: First steps")."""
    for line in text.splitlines():
        if line.startswith(";"):
            _, _, value = line[1:].partition(":")
            yield value.strip()


def characters(paths):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            pieces = strings(json.loads(text)) if path.endswith(".json") else level_texts(text)
            for piece in pieces:
                found.update(piece)
        except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
            raise SystemExit(f"font_text: {path}: {error}")
    # Line breaks and tabs are laid out, never drawn.
    return sorted(c for c in found if c.isprintable() or c == " ")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the text file pyftsubset reads")
    parser.add_argument("files", nargs="+", help="language, level and popup text files")
    args = parser.parse_args()
    chars = characters(args.files)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("".join(chars) + "\n")
    print(f"font_text: {len(chars)} characters from {len(args.files)} files", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
