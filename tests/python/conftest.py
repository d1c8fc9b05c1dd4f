"""Shared folders and engine runs of the Python module's tests."""
from __future__ import annotations

import json
import os
import shutil
import subprocess
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("KORVANE_SOURCE_DIR", Path(__file__).resolve().parents[2]))
PROGRAM_DIR = Path(os.environ.get("KORVANE_PROGRAM_DIR", SOURCE_DIR / "build" / "program"))
RBS_SETTINGS = SOURCE_DIR / "examples" / "rbs-au-si.mei"
RBS_ENGINE_INPUT = SOURCE_DIR / "examples" / "rbs-au-si" / "strag.dat"


@pytest.fixture(scope="session")
def rbs_engine_folder(tmp_path_factory) -> Path:
    """The console engine's result files of the RBS example ("spc")."""
    folder = tmp_path_factory.mktemp("rbs-engine")
    shutil.copy(RBS_ENGINE_INPUT, folder / "strag.dat")
    (folder / "spc").mkdir()
    run = subprocess.run([str(PROGRAM_DIR / "Sintrel")], cwd=folder, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr
    return folder / "spc"


def run_korvane_fit(job: dict, folder: Path) -> subprocess.CompletedProcess:
    """Writes the job into folder and runs the console fitter on it."""
    job_file = folder / "job.json"
    job_file.write_text(json.dumps(job, indent=2))
    return subprocess.run([str(PROGRAM_DIR / "korvane-fit"), str(job_file)], cwd=folder,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
