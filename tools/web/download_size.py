#!/usr/bin/env python3
"""What a phone downloads to play the browser build, against its budget.

    download_size.py --site build/web [--budget-mb 6]

Every file of the page (index.html, wriggle.js, wriggle.wasm, wriggle.data)
as it is and compressed as a web server sends it (gzip, level 9), and their
total compressed against the budget. Exits 1 when the total is over it, or
when a file of the page is missing.
"""
import argparse
import gzip
import os
import sys

PAGE = ("index.html", "wriggle.js", "wriggle.wasm", "wriggle.data")
MB = 1000 * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built page's folder (build/web)")
    parser.add_argument("--budget-mb", type=float, default=6.0, help="the compressed total allowed, in MB (10^6 bytes)")
    args = parser.parse_args()
    total_raw = total_packed = 0
    print(f"{'file':<16}{'bytes':>12}{'gzip -9':>12}")
    for name in PAGE:
        path = os.path.join(args.site, name)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as error:
            print(f"download size: {path}: {error.strerror}", file=sys.stderr)
            return 1
        packed = len(gzip.compress(data, compresslevel=9, mtime=0))
        total_raw += len(data)
        total_packed += packed
        print(f"{name:<16}{len(data):>12,}{packed:>12,}")
    budget = args.budget_mb * MB
    verdict = "within" if total_packed <= budget else "OVER"
    print(f"{'total':<16}{total_raw:>12,}{total_packed:>12,}")
    print(f"download size: {total_packed / MB:.2f} MB compressed, {verdict} the budget of {args.budget_mb:g} MB "
          f"({total_packed / budget * 100:.0f}%)")
    return 0 if total_packed <= budget else 1


if __name__ == "__main__":
    sys.exit(main())
