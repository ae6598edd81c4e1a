#!/usr/bin/env python3
"""Dask with 1 and 2 worker processes side by side, on the same CSV.

A million generated records (tests/python/records.py); each run reads the
CSV, converts the names and the addresses with map_partitions and writes
the converted partitions as CSV files, all in the workers, as a pipeline
over customer records does. Prints the seconds of each run and the ratio.

    PYTHONPATH=<build>/python bench/dask_workers.py [ROWS]
"""

import os
import pathlib
import sys
import tempfile
import time

import dask.dataframe as dd
import pandas as pd
from dask.distributed import Client, LocalCluster

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "python"))
from records import records, write_csv  # noqa: E402

import velmora  # noqa: E402


def to_latin_partition(part: pd.DataFrame) -> pd.DataFrame:
    converter = velmora.Converter(official=True)
    return pd.DataFrame({column: converter.convert_many(part[column].tolist())
                         for column in part.columns}, index=part.index)


# A multiple of the worker counts: with partitions of equal work, every
# worker is busy to the end (25 partitions would leave one of 2 workers idle
# for the last).
PARTITIONS = 24


def run(csv, out, workers):
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        client.run(lambda: None)  # every worker up
        best = float("inf")
        for attempt in range(3):
            begin = time.perf_counter()
            blocksize = -(-os.path.getsize(csv) // PARTITIONS)
            frame = dd.read_csv(csv, blocksize=blocksize, dtype=str, keep_default_na=False)
            latin = frame.map_partitions(to_latin_partition, meta=frame._meta)
            latin.to_csv(os.path.join(out, "%d-%d-*.csv" % (workers, attempt)), index=False)
            best = min(best, time.perf_counter() - begin)
        return best


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    # The workers import this file's module and velmora.
    os.environ["PYTHONPATH"] = os.pathsep.join(
        filter(None, [str(HERE), os.environ.get("PYTHONPATH")]))
    with tempfile.TemporaryDirectory() as folder:
        csv = os.path.join(folder, "records.csv")
        write_csv(csv, records(rows))
        size = os.path.getsize(csv) / 1e6
        one = run(csv, folder, 1)
        two = run(csv, folder, 2)
    print("%d records, %.0f MB of CSV, names and addresses to Latin (official rules):" % (rows, size))
    print("  1 worker process   %6.2f s" % one)
    print("  2 worker processes %6.2f s   %.2fx one" % (two, one / two))


if __name__ == "__main__":
    main()
