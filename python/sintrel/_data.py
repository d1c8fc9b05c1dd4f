"""Where the engine's physical data files are found."""
from __future__ import annotations

import functools
import os
from pathlib import Path
from typing import Optional, Union

from . import _core

#: Environment variable that names the physical data folder.
DATA_ENVIRONMENT_VARIABLE = "SINTREL_DATA"


def default_data_folder() -> str:
    """The physical data folder: $SINTREL_DATA, else the ``data`` folder
    inside an installed package, else the data folder of the build tree the
    module was built in."""
    from_environment = os.environ.get(DATA_ENVIRONMENT_VARIABLE)
    if from_environment:
        return from_environment
    installed = Path(__file__).resolve().parent / "data"
    if (installed / "isotope.dat").is_file():
        return str(installed)
    return _core.build_data_folder()


@functools.lru_cache(maxsize=None)
def _shared_data(folder: str) -> _core.PhysicsData:
    return _core.PhysicsData(folder)


def physics_data(folder: Optional[Union[str, os.PathLike]] = None) -> _core.PhysicsData:
    """The physical data of a folder (default: :func:`default_data_folder`),
    read once per process and shared by every simulation and thread."""
    return _shared_data(os.fspath(folder) if folder is not None else default_data_folder())


def data_or_default(data: Optional[_core.PhysicsData]) -> _core.PhysicsData:
    return data if data is not None else physics_data()
