#!/usr/bin/env python3
"""velmora-convert --to-cyrillic at its start: how long the whole process takes
on a short text (the first conversion after start), and its memory once it has
converted it.

  to_cyrillic_start.py VELMORA_CONVERT [OTHER_VELMORA_CONVERT]

With a second program (another build, such as the one before a change), both
are measured in the same run, taking turns, and the ratio of the first's
figure to the second's is shown.

Time: the medians of 31 runs of the whole process, the short text on its
standard input: wall-clock time, and processor time (user and system), which
holds better on a machine that other work shares; and the same for the other
direction on the text in Cyrillic, which reads no word data: the floor of
starting the program. Memory (Linux): two processes of the program each
convert the text and wait for more; /proc/<pid>/smaps_rollup of one of them
gives its private memory (Private_Clean + Private_Dirty: what no other process
can share) and its shared memory, and /proc/<pid>/smaps the resident pages of
the word data file's map (Rss) and how much of them the two share.
"""
import os
import resource
import statistics
import subprocess
import sys
import time

TEXT = b"Az sam v Sofia i shte doida utre.\n"
CYRILLIC = "Аз съм в София и ще дойда утре.\n".encode("utf-8")
RUNS = 31
GOALS = {"ms": 20.0, "private": 8.0}


def whole_process_ms(args, text):
    """Wall-clock and processor time of one run, in ms."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(args, input=text, stdout=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    return wall * 1000.0, cpu * 1000.0


def fields(path, wanted=None):
    """The kB figures of a smaps file, summed per name (of the maps of a file
    whose name ends in wanted, when given)."""
    sums = {}
    current = None
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if not parts[0].endswith(":") or "-" in parts[0]:
                current = parts[-1] if len(parts) >= 6 else ""
                continue
            if len(parts) >= 3 and parts[2] == "kB":
                if wanted is None or (current and current.endswith(wanted)):
                    name = parts[0].rstrip(":")
                    sums[name] = sums.get(name, 0) + int(parts[1])
    return sums


def memory(program):
    """MB: private, shared, the word data's resident pages, of them shared."""
    processes = [subprocess.Popen([program, "--to-cyrillic"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE) for _ in range(2)]
    try:
        for p in processes:
            p.stdin.write(TEXT)
            p.stdin.flush()
            p.stdout.readline()
        pid = processes[0].pid
        rollup = fields(f"/proc/{pid}/smaps_rollup")
        data = fields(f"/proc/{pid}/smaps", "bulgarian-words.dat")
    finally:
        for p in processes:
            p.stdin.close()
            p.wait()
    mb = lambda kb: kb / 1024.0
    private = rollup.get("Private_Clean", 0) + rollup.get("Private_Dirty", 0)
    shared = rollup.get("Shared_Clean", 0) + rollup.get("Shared_Dirty", 0)
    data_shared = data.get("Shared_Clean", 0) + data.get("Shared_Dirty", 0)
    return mb(private), mb(shared), mb(data.get("Rss", 0)), mb(data_shared)


def main():
    programs = sys.argv[1:3]
    if not programs:
        sys.exit(__doc__)
    runs = {(p, d): [] for p in programs for d in ("to", "from")}
    for p in programs:
        whole_process_ms([p, "--to-cyrillic"], TEXT)  # the files in the page cache
    for _ in range(RUNS):
        for p in programs:
            runs[(p, "to")].append(whole_process_ms([p, "--to-cyrillic"], TEXT))
            runs[(p, "from")].append(whole_process_ms([p], CYRILLIC))

    def median(direction, which):
        return [statistics.median(r[which] for r in runs[(p, direction)]) for p in programs]

    rows = [("first conversion, whole process (median ms)", median("to", 0), GOALS["ms"]),
            ("  its processor time (median ms)", median("to", 1), None),
            ("  the other direction (median ms)", median("from", 0), None),
            ("  its processor time (median ms)", median("from", 1), None)]
    if os.path.exists("/proc/self/smaps_rollup"):
        figures = [memory(p) for p in programs]
        rows += [
            ("private memory (MB)", [f[0] for f in figures], GOALS["private"]),
            ("shared memory (MB)", [f[1] for f in figures], None),
            ("word data map resident (MB)", [f[2] for f in figures], None),
            ("  of it shared with the other process (MB)", [f[3] for f in figures], None),
        ]
    # Each program by its build's folder (build/<folder>/cli/velmora-convert).
    names = [os.path.basename(os.path.dirname(os.path.dirname(os.path.abspath(p))))
             for p in programs]
    print(f"{'':48}" + "".join(f"{name:>14.14}" for name in names) +
          ("       ratio" if len(programs) == 2 else "") + "    goal")
    for label, values, goal in rows:
        line = f"{label:48}" + "".join(f"{v:14.1f}" for v in values)
        if len(programs) == 2:
            line += f"{values[0] / values[1]:11.2f}x" if values[1] else f"{'-':>12}"
        if goal is not None:
            line += f"    <= {goal:g}"
        print(line)


if __name__ == "__main__":
    main()
