"""Writing a generator's files, or checking that the files on disk are what it writes."""
import argparse
import json
import os
import sys


def as_text(files):
    """The generator's data, file name to JSON text as written."""
    return {name: json.dumps(data, indent=1, sort_keys=False) + "\n" for name, data in files.items()}


def stale_files(files, out):
    """What differs between the files the generator writes and the folder out."""
    stale = []
    for name, text in sorted(files.items()):
        try:
            with open(os.path.join(out, name), encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(name + " differs")
        except FileNotFoundError:
            stale.append(name + " is missing")
    if os.path.isdir(out):
        stale += [n + " is not written by the generator" for n in sorted(os.listdir(out))
                  if n.endswith(".json") and n not in files]
    return stale


def run(description, default_out, render, root, command):
    """The generator's command line: --check compares, else the files are written to --out."""
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    ap.add_argument("--out", default=default_out, help=f"output folder (default {os.path.relpath(default_out, root)})")
    args = ap.parse_args()
    files = render()
    if args.check:
        stale = stale_files(files, args.out)
        if stale:
            print(f"{os.path.relpath(args.out, root)} is out of date; run {command}:", file=sys.stderr)
            for s in stale:
                print("  " + s, file=sys.stderr)
            return 1
        return 0
    os.makedirs(args.out, exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
            f.write(text)
    print(f"wrote {len(files)} files to {os.path.relpath(args.out, root)}")
    return 0
