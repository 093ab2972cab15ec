#!/usr/bin/env python3
"""Writes content JSON in the project's layout: a value stays on one line when it fits in 100
columns, otherwise its members go one per line, indented by two spaces.

usage: format_json.py FILE...   (rewrites each file in place)
"""
import json
import sys

WIDTH = 100


def inline(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def fmt(v, indent, prefix_len):
    flat = inline(v)
    if not isinstance(v, (dict, list)) or indent + prefix_len + len(flat) <= WIDTH or not v:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            key = json.dumps(k, ensure_ascii=False) + ": "
            items.append(pad + key + fmt(x, indent + 2, len(key)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + fmt(x, indent + 2, 0) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main(files):
    for f in files:
        with open(f, encoding="utf-8") as fh:
            data = json.load(fh)
        with open(f, "w", encoding="utf-8") as fh:
            fh.write(fmt(data, 0, 0) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
