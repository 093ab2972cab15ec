#!/usr/bin/env python3
"""Runs clang-tidy (the checks of .clang-tidy) over this tree's sources in a compile database.

    run-tidy.py BUILD_DIR [-j N] [--group N] [--fix] [REGEX...]

Most of clang-tidy's time goes to parsing and matching the standard library, GoogleTest and
JSON headers, again for every file. So sources compiled with the same flags are checked
together, --group at a time, as one file that includes them (written under BUILD_DIR/tidy); a
group that does not compile as one (two files define the same local name) is halved until it
does. Findings are printed once each; the status is 1 when there is one. REGEX limits the run to
sources whose path relative to the tree matches one of them. --fix applies the fixes the checks
offer (each once, however many units saw it) with clang-apply-replacements.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECKED = re.compile(r"(src|server|tests|bench|tools)/")
DIAGNOSTIC = re.compile(r"^(/[^:]+):(\d+):(\d+): (error|warning): ")


def arguments_of(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-c"):
            skip = True
        elif os.path.realpath(os.path.join(entry["directory"], a)) == entry["file"]:
            continue
        else:
            out.append(a)
    return out


UNITY_SOURCE = re.compile(r'^#include "([^"]+)"', re.M)


def unbatched(entries):
    """The compile database with each batch of a unity build replaced by its sources, each
    compiled with the batch's command."""
    for e in entries:
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if os.sep + "Unity" + os.sep in path and os.path.basename(path).startswith("unity_"):
            with open(path) as f:
                batch = UNITY_SOURCE.findall(f.read())
            command = e.get("arguments") or shlex.split(e["command"])
            for source in batch:
                yield {"directory": e["directory"], "file": os.path.realpath(source),
                       "arguments": [source if a == e["file"] else a for a in command]}
        else:
            e["file"] = path
            yield e


def sources(build_dir, patterns):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    build_real = os.path.realpath(build_dir) + os.sep
    chosen = {}
    for e in unbatched(entries):
        path = e["file"]
        rel = os.path.relpath(path, ROOT)
        if path.startswith(build_real) or rel.startswith("..") or not CHECKED.match(rel):
            continue
        if patterns and not any(re.search(p, rel) for p in patterns):
            continue
        chosen[path] = e  # a file compiled twice is checked once
    return chosen.values()


class Runner:
    def __init__(self, build_dir, fix):
        self.out_dir = os.path.join(os.path.realpath(build_dir), "tidy")
        self.fix_dir = os.path.join(self.out_dir, "fixes") if fix else None
        if self.fix_dir:
            shutil.rmtree(self.fix_dir, ignore_errors=True)
            os.makedirs(self.fix_dir)
        os.makedirs(self.out_dir, exist_ok=True)
        self.config = os.path.join(ROOT, ".clang-tidy")

    def check(self, name, directory, args, files):
        """Runs clang-tidy over `files` as one unit; returns (compiled, output)."""
        # A C source is checked as C: its compile command is the C compiler's.
        suffix = ".c" if files[0].endswith(".c") else ".cpp"
        unit = os.path.join(self.out_dir, name + suffix)
        with open(unit, "w") as f:
            for path in files:
                f.write('#include "%s"  // NOLINT(bugprone-suspicious-include)\n' % path)
        db_dir = os.path.join(self.out_dir, name)
        os.makedirs(db_dir, exist_ok=True)
        with open(os.path.join(db_dir, "compile_commands.json"), "w") as f:
            json.dump([{"directory": directory, "file": unit, "arguments": args + ["-c", unit]}], f)
        command = ["clang-tidy", "--quiet", "--config-file=" + self.config, "-p", db_dir, unit]
        if self.fix_dir:
            command.append("--export-fixes=" + os.path.join(self.fix_dir, name + ".yaml"))
        run = subprocess.run(
            command,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        compiled = "clang-diagnostic-error" not in run.stdout
        if not compiled and self.fix_dir and os.path.exists(os.path.join(self.fix_dir, name + ".yaml")):
            os.remove(os.path.join(self.fix_dir, name + ".yaml"))
        return compiled, run.stdout

    def check_split(self, name, directory, args, files):
        compiled, output = self.check(name, directory, args, files)
        if compiled or len(files) == 1:
            return output
        half = len(files) // 2
        return (self.check_split(name + "a", directory, args, files[:half]) +
                self.check_split(name + "b", directory, args, files[half:]))


def findings(output):
    """The diagnostics of `output`, each with the note lines that follow it."""
    blocks, current = [], None
    for line in output.splitlines():
        if DIAGNOSTIC.match(line):
            current = [line]
            blocks.append(current)
        elif current is not None and not re.match(r"^\d+ warnings? (generated|treated)", line):
            current.append(line)
    return ["\n".join(b) for b in blocks]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("build_dir")
    p.add_argument("patterns", nargs="*")
    p.add_argument("-j", type=int, default=os.cpu_count())
    p.add_argument("--group", type=int, default=12)
    p.add_argument("--fix", action="store_true")
    a = p.parse_intermixed_args()

    groups = {}
    for e in sorted(sources(a.build_dir, a.patterns), key=lambda e: e["file"]):
        args = arguments_of(e)
        groups.setdefault((e["directory"], tuple(args)), []).append(e["file"])
    jobs = []
    for (directory, args), files in groups.items():
        for i in range(0, len(files), a.group):
            jobs.append((directory, list(args), files[i:i + a.group]))
    runner = Runner(a.build_dir, a.fix)
    seen, count = set(), 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.j) as pool:
        outputs = pool.map(lambda n: runner.check_split("unit%03d" % n, *jobs[n]), range(len(jobs)))
        for output in outputs:
            for block in findings(output):
                if block not in seen:
                    seen.add(block)
                    print(block)
                    count += 1
    if a.fix:
        subprocess.run(["clang-apply-replacements", runner.fix_dir], check=True)
    checked = sum(len(j[2]) for j in jobs)
    print("clang-tidy: %d finding(s) in %d sources (%d units)" % (count, checked, len(jobs)),
          file=sys.stderr)
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())
