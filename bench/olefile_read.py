#!/usr/bin/python3
"""Times python3-olefile reading every stream of a compound file, in-process
(no interpreter start-up), for comparison with bench_storage's
BM_ReadEveryStream50K. Usage: olefile_read.py FILE [REPEATS]"""
import sys
import timeit

import olefile


def read_every_stream(path):
    ole = olefile.OleFileIO(path)
    total = 0
    for stream in ole.listdir(streams=True, storages=False):
        total += len(ole.openstream(stream).read())
    ole.close()
    return total


def main():
    path = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    timer = timeit.Timer(lambda: read_every_stream(path))
    best = min(timer.repeat(repeat=5, number=repeats)) / repeats
    print("olefile %s: %.1f us per read of every stream (%d bytes)" % (path, best * 1e6, read_every_stream(path)))


if __name__ == "__main__":
    main()
