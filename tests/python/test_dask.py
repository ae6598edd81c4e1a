"""A column of a large CSV converted on a cluster of worker processes.

Dask splits the file into partitions and each worker converts its
partitions with map_partitions; the result must be exactly the serial one.
"""

import os
import pathlib

import pytest

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("dask.distributed")

import pandas as pd  # noqa: E402 (after the skips: pandas comes with dask)

import velmora  # noqa: E402
from records import records, write_csv  # noqa: E402

ROWS = 1_000_000

# Under the sanitizers every worker process would load their runtime too:
# the module's own tests cover the library there.
pytestmark = pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                                reason="worker processes under the sanitizers' runtime")


def to_latin_partition(names: pd.Series) -> pd.Series:
    """One partition's names in Latin letters, in a worker process.

    A Converter is made per partition: that takes microseconds, and it is
    the worker's own, so nothing needs to be sent to it.
    """
    converter = velmora.Converter(official=True)
    return pd.Series(converter.convert_many(names.tolist()), index=names.index, name=names.name)


@pytest.fixture(scope="module")
def names_and_csv(tmp_path_factory):
    rows = records(ROWS)
    path = tmp_path_factory.mktemp("records") / "records.csv"
    write_csv(path, rows)
    return [name for name, _ in rows], path


def test_a_cluster_of_processes_converts_a_column_as_one_process_does(names_and_csv, monkeypatch):
    names, records_csv = names_and_csv
    # The workers import this file to find to_latin_partition.
    here = str(pathlib.Path(__file__).parent)
    monkeypatch.setenv("PYTHONPATH", os.pathsep.join(filter(None, [here, os.environ.get("PYTHONPATH")])))
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        frame = dd.read_csv(records_csv, blocksize="8MB", dtype=str, keep_default_na=False)
        assert frame.npartitions > 2
        latin = frame["name"].map_partitions(to_latin_partition, meta=("name", "object"))
        on_cluster = latin.compute()

    serial = velmora.Converter(official=True).convert_many(names)
    assert len(on_cluster) == ROWS
    assert on_cluster.tolist() == serial
    # A sample of what came out, checked by itself.
    assert on_cluster.iloc[0] == velmora.to_latin(names[0], official=True)
