#!/usr/bin/env python3
"""The window program's start beside a bare SDL window's, and its idle cost.

Starts bench/minimal_window and the window program `mabu` alternately (PAIRS
pairs) on a fresh household folder and prints the median time from process
start to the first presented frame of each, for `mabu` also to the first
frame of the complete home screen (shown while it waits for the first key),
the ratios to the bare window, and the peak resident size of each. Then it
measures the CPU time `mabu` uses while idle on the main menu (the clock
ticking) and, when xdotool is there to type the keys, with the blinking
cursor of the amount field in ledger entry.

`mabu` runs with --scale 1, so both windows are 640x400 and the resident
sizes compare the programs, not the pictures: on the 1280x1024 Xvfb mabu
would otherwise open a filled window of about 1232x770 (a 3.7 MB picture
where the bare window has 1 MB).

Runs under a private Xvfb when no display is set. Installs nothing: the
packages come from `scripts/mabu.sh bench`.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent


def start_xvfb():
    """A private X server; returns (process, display name)."""
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        sys.exit("side_by_side: Xvfb did not start")
    return server, ":" + number


def read_marks(path):
    marks = {}
    try:
        for line in Path(path).read_text().splitlines():
            name, _, value = line.partition(" ")
            marks.setdefault(name, int(value))
    except FileNotFoundError:
        pass
    return marks


def cpu_ns(pid):
    """CPU time of all the process's threads so far, in nanoseconds."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


class Run:
    """One start of a program, up to the mark it waits for."""

    def __init__(self, argv, folder, env, wait_for, timeout=20.0):
        self.marks_file = Path(folder) / ".frame-marks"
        self.marks_file.unlink(missing_ok=True)
        env = dict(env, MABU_FRAME_MARKS=str(self.marks_file))
        self.start = time.monotonic_ns()
        self.log = open(Path(folder) / ".stderr", "w")
        self.proc = subprocess.Popen(argv, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=self.log)
        end = time.monotonic() + timeout
        while wait_for not in read_marks(self.marks_file):
            if self.proc.poll() is not None:
                sys.stderr.write((Path(folder) / ".stderr").read_text())
                sys.exit(f"side_by_side: {argv[0]} ended with status {self.proc.returncode}")
            if time.monotonic() > end:
                self.proc.kill()
                sys.exit(f"side_by_side: no '{wait_for}' mark from {argv[0]}")
            time.sleep(0.002)
        self.marks = read_marks(self.marks_file)

    def seconds_to(self, mark):
        return (self.marks[mark] - self.start) / 1e9 if mark in self.marks else float("nan")

    def end(self):
        """Asks the program to end; returns its peak resident size in MB."""
        self.proc.send_signal(signal.SIGTERM)
        _, status, usage = os.wait4(self.proc.pid, 0)
        self.proc.returncode = status
        self.log.close()
        return usage.ru_maxrss / 1024.0


def resident_mb(pid):
    """The resident size now, in MB."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024.0
    return float("nan")


def type_keys(env, keys):
    for key in keys:
        subprocess.run(["xdotool", "key", key], env=env, check=True)
        time.sleep(0.2)


def idle_cpu(argv, folder, env, seconds, keys=()):
    run = Run(argv, folder, env, "ready")
    time.sleep(0.5)
    if keys:
        type_keys(env, keys)
        time.sleep(0.5)
    before = cpu_ns(run.proc.pid)
    time.sleep(seconds)
    used = (cpu_ns(run.proc.pid) - before) / 1e9
    run.end()
    return used


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(TOP / "build"), help="build folder (default: build)")
    parser.add_argument("--pairs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=30.0, help="seconds of each idle measurement")
    args = parser.parse_args()

    build = Path(args.build).resolve()
    mabu = build / "src" / "mabu"
    minimal = build / "bench" / "minimal_window"
    for binary in (mabu, minimal):
        if not binary.exists():
            sys.exit(f"side_by_side: {binary} is missing; build first")

    env = dict(os.environ)
    server = None
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        server, env["DISPLAY"] = start_xvfb()

    folder = Path(tempfile.mkdtemp(prefix="mabu-side-by-side-"))
    try:
        for name in ("komoku.dat", "mabu.cnf"):
            shutil.copy(TOP / "data" / name, folder / name)
        # One start of each first, not counted: it makes the year's data area
        # and brings the binaries and libraries into the page cache.
        Run([str(minimal)], folder, env, "shown").end()
        Run([str(mabu), "--scale", "1"], folder, env, "ready").end()

        bare_map, bare_frame, bare_now, bare_rss = [], [], [], []
        mapped, frame, home, now, rss = [], [], [], [], []
        for _ in range(args.pairs):
            run = Run([str(minimal)], folder, env, "shown")
            bare_map.append(run.seconds_to("mapped"))
            bare_frame.append(run.seconds_to("shown"))
            bare_now.append(resident_mb(run.proc.pid))
            bare_rss.append(run.end())
            run = Run([str(mabu), "--scale", "1"], folder, env, "ready")
            mapped.append(run.seconds_to("mapped"))
            frame.append(run.seconds_to("shown"))
            home.append(run.seconds_to("ready"))
            now.append(resident_mb(run.proc.pid))
            rss.append(run.end())

        med = statistics.median
        b = med(bare_frame)

        def pairs(xs):
            """The median of the pairs' own ratios: each pair ran under the same load."""
            return med(x / y for x, y in zip(xs, bare_frame))

        print(f"Window start, medians of {args.pairs} pairs"
              f"{' (Xvfb ' + env['DISPLAY'] + ')' if server else ''}:")
        print(f"  {'':32}{'bare SDL':>10}{'mabu':>10}{'ratio':>8}{'by pair':>9}")
        print("  (time ratios are to the bare window's first frame)")
        print(f"  {'window mapped, s':32}{med(bare_map):10.4f}{med(mapped):10.4f}{med(mapped) / b:8.2f}"
              f"{pairs(mapped):9.2f}")
        print(f"  {'first frame, s':32}{b:10.4f}{med(frame):10.4f}{med(frame) / b:8.2f}{pairs(frame):9.2f}")
        print(f"  {'complete home screen, s':32}{'':10}{med(home):10.4f}{med(home) / b:8.2f}{pairs(home):9.2f}")
        print(f"  {'resident size after start, MB':32}{med(bare_now):10.1f}{med(now):10.1f}"
              f"{med(now) / med(bare_now):8.2f}")
        print(f"  {'peak resident size, MB':32}{med(bare_rss):10.1f}{med(rss):10.1f}"
              f"{med(rss) / med(bare_rss):8.2f}")

        if args.idle > 0:
            menu = idle_cpu([str(mabu)], folder, env, args.idle)
            print(f"Idle CPU over {args.idle:g} s, main menu:      {menu:.4f} s ({100 * menu / args.idle:.3f} %)")
            if shutil.which("xdotool"):
                # Main menu, input menu, ledger entry, first item: the amount field.
                cursor = idle_cpu([str(mabu)], folder, env, args.idle, keys=("Return",) * 3)
                print(f"Idle CPU over {args.idle:g} s, blinking cursor: {cursor:.4f} s"
                      f" ({100 * cursor / args.idle:.3f} %)")
            else:
                print("Idle CPU with a blinking cursor: not measured (xdotool is not installed)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        if server:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
