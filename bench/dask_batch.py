"""Times the thickness-series batch (examples/python) fitted one spectrum
after another and on a Dask LocalCluster of worker processes, and checks
that both give the same table.

    PYTHONPATH=build/python /usr/bin/python3 bench/dask_batch.py [--count 40] [--workers 2] [--repeat 3]

Prints the median wall time of the serial loop and of the cluster batch
(the cluster started and warmed up beforehand: every worker has imported
the module and fitted one spectrum), their ratio, the cluster's start time
on its own, and how many cores each run got (CPU over wall time), which
tells whether other work on the machine held the cores. The target: with 2 workers, at most 0.65 of the serial
time for 40 spectra.
"""
from __future__ import annotations

import argparse
import statistics
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "examples" / "python"))
import thickness_series as series  # noqa: E402
import thickness_series_dask as on_dask  # noqa: E402

TARGET_RATIO = 0.65


def worker_cpu_seconds(client) -> float:
    """CPU time of every worker process so far, summed."""
    return sum(client.run(time.process_time).values())


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=40)
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--repeat", type=int, default=3)
    options = parser.parse_args()

    spectra = series.make_series(options.count)
    series.fit_serial(spectra[:1])  # warm-up: module, data tables
    serial_times = []
    serial_cpu = []
    serial_table = None
    for _ in range(options.repeat):
        start, start_cpu = time.perf_counter(), time.process_time()
        serial_table = series.table_text(series.fit_serial(spectra))
        serial_times.append(time.perf_counter() - start)
        serial_cpu.append(time.process_time() - start_cpu)

    start = time.perf_counter()
    client = on_dask.local_client(options.workers)
    client.wait_for_workers(options.workers)
    cluster_start = time.perf_counter() - start
    try:
        # Warm-up: every worker imports the module, reads the data tables
        # and fits one spectrum (as the serial loop's first repeat does).
        text = series.SETTINGS_FILE.read_text()
        client.upload_file(series.__file__)
        client.gather([client.submit(series.fit_one, text, 0, spectra[0], workers=[address],
                                     pure=False)
                       for address in client.scheduler_info()["workers"]])
        dask_times = []
        dask_cpu = []
        dask_table = None
        for _ in range(options.repeat):
            start, start_cpu = time.perf_counter(), worker_cpu_seconds(client)
            dask_table = series.table_text(on_dask.fit_on_cluster(client, spectra))
            dask_times.append(time.perf_counter() - start)
            dask_cpu.append(worker_cpu_seconds(client) - start_cpu)
    finally:
        cluster = client.cluster
        client.close()
        cluster.close()

    serial = statistics.median(serial_times)
    parallel = statistics.median(dask_times)
    ratio = parallel / serial
    print(f"spectra: {options.count}, workers: {options.workers}, repeats: {options.repeat}")
    print(f"serial loop:   {serial:.2f} s (median; runs {', '.join(f'{t:.2f}' for t in serial_times)})")
    print(f"dask batch:    {parallel:.2f} s (median; runs {', '.join(f'{t:.2f}' for t in dask_times)})")
    print(f"ratio:         {ratio:.3f} (target <= {TARGET_RATIO})")
    print(f"cluster start: {cluster_start:.2f} s (not in the batch time)")
    # Cores the runs got: CPU seconds over wall seconds (1 and 2 on an idle
    # machine; less when other work shares the cores).
    print(f"cores used:    serial {statistics.median(c / t for c, t in zip(serial_cpu, serial_times)):.2f}, "
          f"dask workers {statistics.median(c / t for c, t in zip(dask_cpu, dask_times)):.2f}")
    # What the ratio would be with every core free: the workers' CPU time
    # spread over their cores against the serial loop's CPU time.
    idle_estimate = (statistics.median(dask_cpu) / options.workers) / statistics.median(serial_cpu)
    print(f"ratio from CPU time (cores free for the run): {idle_estimate:.3f}")
    same = serial_table == dask_table
    print(f"tables identical: {same}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
