"""The thickness series of thickness_series.py fitted on a Dask cluster: one
task per spectrum, the rows gathered into the same table as the serial run.

On one machine (a LocalCluster of worker processes):

    PYTHONPATH=build/python /usr/bin/python3 examples/python/thickness_series_dask.py --workers 2

On several machines: start a scheduler and workers (each worker host needs
the sintrel module on its PYTHONPATH and the physical data, see README),
then give the scheduler's address:

    dask scheduler                                   # on host A
    dask worker tcp://hostA:8786 --nworkers 2 --nthreads 1   # on hosts B, C, ...
    PYTHONPATH=build/python /usr/bin/python3 examples/python/thickness_series_dask.py \
        --scheduler tcp://hostA:8786

Tasks carry the settings text and the counts, and the module of the task
function is uploaded to the workers, so they need no shared folder.
"""
from __future__ import annotations

import sys
from pathlib import Path
from typing import Dict, List, Optional, Sequence

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
import thickness_series as series  # noqa: E402


def fit_on_cluster(client, spectra: Sequence[np.ndarray]) -> List[Dict[str, object]]:
    """Fits every spectrum as one task on the client's cluster."""
    # The task function's module goes to every worker, which then needs only
    # the sintrel module (and the physical data).
    client.upload_file(series.__file__)
    text = series.SETTINGS_FILE.read_text()
    futures = [client.submit(series.fit_one, text, index, counts, pure=False)
               for index, counts in enumerate(spectra)]
    return client.gather(futures)


def local_client(workers: int):
    """A LocalCluster of single-threaded worker processes on this machine.
    The workers' statistical profiler (a stack sample every 10 ms) is off:
    the fits need the cores."""
    import dask
    from dask.distributed import Client, LocalCluster

    dask.config.set({"distributed.worker.profile.enabled": False})
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                           dashboard_address=None)
    return Client(cluster)


def main() -> int:
    parser = series.arguments("Fits a thickness series on a Dask cluster.")
    parser.add_argument("--workers", type=int, default=2, help="LocalCluster worker processes")
    parser.add_argument("--scheduler", default=None,
                        help="address of a running scheduler (tcp://host:8786) instead of a "
                             "LocalCluster")
    options = parser.parse_args()
    options.out.mkdir(parents=True, exist_ok=True)

    from dask.distributed import Client

    client = Client(options.scheduler) if options.scheduler else local_client(options.workers)
    try:
        rows = fit_on_cluster(client, series.make_series(options.count))
    finally:
        cluster: Optional[object] = None if options.scheduler else client.cluster
        client.close()
        if cluster is not None:
            cluster.close()
    table = options.out / "thickness-dask.csv"
    table.write_text(series.table_text(rows))
    print(f"table: {table}")
    series.plot(rows, options.out / "thickness-dask.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
