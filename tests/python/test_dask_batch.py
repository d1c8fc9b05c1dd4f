"""The example batch on a Dask LocalCluster of two worker processes gives
the serial loop's table, number for number."""
from __future__ import annotations

import sys

import pytest

from conftest import SOURCE_DIR

sys.path.insert(0, str(SOURCE_DIR / "examples" / "python"))
import thickness_series as series  # noqa: E402
import thickness_series_dask as on_dask  # noqa: E402

SPECTRA = 4


def test_dask_batch_gives_the_serial_table():
    pytest.importorskip("dask.distributed")
    spectra = series.make_series(SPECTRA)
    serial = series.table_text(series.fit_serial(spectra))
    client = on_dask.local_client(workers=2)
    try:
        client.wait_for_workers(2)
        rows = on_dask.fit_on_cluster(client, spectra)
        workers_used = set(client.run(lambda: "ok"))
    finally:
        cluster = client.cluster
        client.close()
        cluster.close()
    assert len(workers_used) == 2
    assert series.table_text(rows) == serial
    assert serial.count("\n") == SPECTRA + 1
    # The thickness grows along the series as it was made.
    thicknesses = [float(line.split(",")[2]) for line in serial.splitlines()[1:]]
    assert thicknesses == sorted(thicknesses)
