"""Builds the extension module of the sintrel package with the project's
CMake and packs it with the package's Python files and the physical data.

The extension is built in the CMake build folder named by $SINTREL_CMAKE_BUILD
(default: "build", the folder `make` uses, when it is configured; else
"build-python", configured here without the desktop program, tests and
benchmarks)."""
from __future__ import annotations

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def cmake_build_folder() -> Path:
    named = os.environ.get("SINTREL_CMAKE_BUILD")
    if named:
        return Path(named).resolve()
    if (ROOT / "build" / "CMakeCache.txt").is_file():
        return ROOT / "build"
    return ROOT / "build-python"


class CMakeExtension(build_ext):
    def build_extension(self, ext: Extension) -> None:
        folder = cmake_build_folder()
        if not (folder / "CMakeCache.txt").is_file():
            subprocess.check_call([
                "cmake", "-S", str(ROOT), "-B", str(folder), "-DCMAKE_BUILD_TYPE=Release",
                "-DKORVANE_BUILD_GUI=OFF", "-DKORVANE_BUILD_TESTS=OFF",
                "-DKORVANE_BUILD_BENCH=OFF", f"-DPython3_EXECUTABLE={sys.executable}"])
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.check_call(["cmake", "--build", str(folder), "--target", "sintrel_python",
                               "-j", jobs])
        built = sorted((folder / "python" / "sintrel").glob("_core*.so"))
        if not built:
            raise RuntimeError(f"no extension module in {folder / 'python' / 'sintrel'}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built[0], target)
        # The physical data beside the module, where it looks first after
        # $SINTREL_DATA.
        shutil.copytree(ROOT / "data", target.parent / "data", dirs_exist_ok=True)


setup(
    packages=["sintrel"],
    package_dir={"": "python"},
    package_data={"sintrel": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("sintrel._core", sources=[])],
    cmdclass={"build_ext": CMakeExtension},
    options={"build": {"build_base": "build-pip"}, "egg_info": {"egg_base": "build-pip"}},
)
