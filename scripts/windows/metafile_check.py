#!/usr/bin/env python3
"""Print jobs drawn into enhanced metafiles, read against the jobs' bytes.

Usage: metafile_check.py JOBS STDOUT FOLDER

JOBS is the printer's bytes of a mabu-script run (--printer), STDOUT its
standard output, whose "print N" lines cut JOBS into its jobs; FOLDER holds
the metafiles the window program drew of the same prints, a page a file
(print-NAME-YYYYMMDD-HHMMSS[-ATTEMPT]-pPAGE.emf), taken in the order they
were drawn. Every page's text records (EMR_EXTTEXTOUTW) must be the job's
lines, in order: each at its cells' reference point and baseline in the
paper's twips (the grid below), with its Shift-JIS text and each
character's advance of its cells. Prints one line, "J jobs, P pages, L
lines", or the differences on stderr and exits 1.

Read on its own, not through the program's layout code: the jobs are the
prints' plain form (CR LF lines and a closing form feed), and anything else
is refused rather than guessed at.
"""
import re
import struct
import sys
from pathlib import Path

EMR_HEADER, EMR_SETWINDOWEXTEX, EMR_SETMAPMODE, EMR_EXTTEXTOUTW = 1, 9, 17, 84
MM_ANISOTROPIC = 8
EMF_SIGNATURE = 0x464D4520  # " EMF"
NAME = re.compile(r"print-(?P<job>.+)-(?P<stamp>\d{8}-\d{6})(?:-(?P<attempt>\d+))?-p(?P<page>\d+)\.emf")


class Mismatch(Exception):
    pass


# The paper the old printer was set on, in twips (twentieths of a point),
# written out here rather than read from the program: A4 (595.28 pt wide),
# 80 half-width cells of 6 pt centred, a 12 pt font, lines 14 pt apart
# from a 42 pt top margin, 54 lines a page.
GRID = {
    "kCellTwips": 6 * 20,
    "kFontTwips": 12 * 20,
    "kPitchTwips": 14 * 20,
    "kLeftTwips": round((595.28 - 80 * 6) / 2 * 20),
    "kTopTwips": 42 * 20,
    "kLinesPerPage": int((841.89 - 2 * 42) // 14),
}


def jobs(printed, stdout):
    sizes = [int(n) for n in re.findall(r"^print (\d+)$", stdout.read_text(), re.M)]
    data = printed.read_bytes()
    if sum(sizes) != len(data):
        raise Mismatch(f"{printed}: {len(data)} bytes, the run printed {sum(sizes)}")
    out, at = [], 0
    for size in sizes:
        out.append(data[at:at + size])
        at += size
    return out


def expected_pages(job, g):
    """Each page's (x, y, text, advances) in order: a line a record, blank
    lines none, pages of kLinesPerPage lines."""
    if not job.endswith(b"\f") or (len(job) > 1 and not job[:-1].endswith(b"\r\n")):
        raise Mismatch("a job that is not CR LF lines and a closing form feed")
    lines = job[:-1].split(b"\r\n")[:-1] if len(job) > 1 else []
    pages = [[] for _ in range(max(1, -(-len(lines) // g["kLinesPerPage"])))]
    for number, line in enumerate(lines):
        if any(b < 0x20 or b == 0x7F for b in line):
            raise Mismatch(f"line {number + 1} holds a control byte")
        if not line:
            continue
        text = line.decode("cp932")
        row = number % g["kLinesPerPage"]
        pages[number // g["kLinesPerPage"]].append((
            g["kLeftTwips"],
            g["kTopTwips"] + g["kFontTwips"] + row * g["kPitchTwips"],
            text,
            [len(c.encode("cp932")) * g["kCellTwips"] for c in text],
        ))
    return pages


def drawn(emf):
    """The metafile's text records as (x, y, text, advances); checks that it
    is one, and that its logical unit is the twip of its drawing."""
    data = emf.read_bytes()
    at, texts, units = 0, [], None
    while at + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, at)
        if size < 8 or at + size > len(data):
            raise Mismatch(f"{emf.name}: a broken record at byte {at}")
        if at == 0 and (kind != EMR_HEADER or struct.unpack_from("<I", data, 40)[0] != EMF_SIGNATURE):
            raise Mismatch(f"{emf.name}: not an enhanced metafile")
        if kind == EMR_SETMAPMODE and struct.unpack_from("<I", data, at + 8)[0] != MM_ANISOTROPIC:
            raise Mismatch(f"{emf.name}: another map mode")
        if kind == EMR_SETWINDOWEXTEX:
            units = struct.unpack_from("<ii", data, at + 8)
        if kind == EMR_EXTTEXTOUTW:
            x, y, count, text_at = struct.unpack_from("<iiII", data, at + 36)
            dx_at = struct.unpack_from("<I", data, at + 72)[0]
            text = data[at + text_at:at + text_at + 2 * count].decode("utf-16-le")
            advances = list(struct.unpack_from(f"<{count}i", data, at + dx_at))
            texts.append((x, y, text, advances))
        at += size
    if units != (1440, 1440):
        raise Mismatch(f"{emf.name}: the logical inch is {units}, not 1440 twips")
    return texts


def metafiles(folder):
    """The files of each print, pages in order, the prints in the order
    they were drawn: by the second their names give, and within one second
    by when their first pages were written."""
    prints = {}
    for emf in folder.iterdir():
        m = NAME.fullmatch(emf.name)
        if not m:
            raise Mismatch(f"{emf.name}: not a print's page")
        prints.setdefault((m["job"], m["stamp"], m["attempt"]), []).append((int(m["page"]), emf))
    ordered = []
    for (_, stamp, _), pages in prints.items():
        pages.sort()
        ordered.append(((stamp, pages[0][1].stat().st_mtime_ns), [emf for _, emf in pages]))
    return [emfs for _, emfs in sorted(ordered, key=lambda kept: kept[0])]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    printed, stdout, folder = map(Path, sys.argv[1:])
    try:
        g = GRID
        wanted, got = jobs(printed, stdout), metafiles(folder)
        if len(wanted) != len(got):
            raise Mismatch(f"{len(wanted)} jobs printed, {len(got)} drawn")
        pages = lines = 0
        for job, emfs in zip(wanted, got):
            expected = expected_pages(job, g)
            if len(expected) != len(emfs):
                raise Mismatch(f"{emfs[0].name}: {len(emfs)} pages drawn, {len(expected)} printed")
            for page, emf in zip(expected, emfs):
                texts = drawn(emf)
                for number, (want, have) in enumerate(zip(page, texts)):
                    if want != have:
                        raise Mismatch(f"{emf.name}, text {number + 1}: drawn {have}, printed {want}")
                if len(page) != len(texts):
                    raise Mismatch(f"{emf.name}: {len(texts)} texts drawn, {len(page)} printed")
                pages += 1
                lines += len(page)
    except (Mismatch, OSError, UnicodeDecodeError, struct.error) as e:
        print(f"metafile check: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"{len(wanted)} jobs, {pages} pages, {lines} lines")


if __name__ == "__main__":
    main()
