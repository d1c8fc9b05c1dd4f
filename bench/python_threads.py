"""Simulations from Python threads: the engine releases the interpreter
lock while it computes, so N threads finish N x M simulations in about the
time one thread takes for M (on N free cores).

    PYTHONPATH=build/python /usr/bin/python3 bench/python_threads.py [--runs 40] [--threads 2]

Prints the wall time of the runs on one thread and split over the threads,
and their ratio (1 / threads at best; 1 if the lock were held).
"""
from __future__ import annotations

import argparse
import sys
import threading
import time
from pathlib import Path

import sintrel

ROOT = Path(__file__).resolve().parent.parent


def simulate_many(settings, count: int) -> None:
    for _ in range(count):
        sintrel.simulate(settings)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--threads", type=int, default=2)
    options = parser.parse_args()
    settings = sintrel.read_settings(ROOT / "examples" / "meis-hfsio-graded.mei")
    simulate_many(settings, 2)  # data tables read, caches warm

    start = time.perf_counter()
    simulate_many(settings, options.runs)
    one_thread = time.perf_counter() - start

    share = options.runs // options.threads
    threads = [threading.Thread(target=simulate_many, args=(settings, share))
               for _ in range(options.threads)]
    start = time.perf_counter()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    split = time.perf_counter() - start
    print(f"{options.runs} simulations on 1 thread: {one_thread:.2f} s")
    print(f"{share * options.threads} simulations on {options.threads} threads: {split:.2f} s")
    print(f"ratio: {split / one_thread:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
