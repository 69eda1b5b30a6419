"""Builds the extension aircooler._native with the project's own CMake build.

The extension is the CMake target aircooler_python (python/CMakeLists.txt),
built in setuptools' temporary folder for the interpreter that runs this
script; its two files (the extension and the host layer's shared library,
found beside it) are copied into the package. The version is the project's,
read from the top-level CMakeLists.txt.
"""

import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent.parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(aircooler VERSION ([0-9.]+)", text).group(1)


def progress(text):
    """A step of the build, for pip -v (pip shows the build's output only then)."""
    print(f"aircooler: {text}", flush=True)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        progress(f"configuring the CMake build in {build} for {sys.executable}")
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), *generator, "-DCMAKE_BUILD_TYPE=Release",
                        f"-DPython_EXECUTABLE={sys.executable}", "-DAIRCOOLER_BUILD_TESTS=OFF",
                        "-DAIRCOOLER_BUILD_BENCHMARKS=OFF"], check=True)
        progress("compiling the extension (target aircooler_python; CMAKE_BUILD_PARALLEL_LEVEL sets the jobs)")
        subprocess.run(["cmake", "--build", str(build), "--target", "aircooler_python"], check=True)
        progress("copying the extension and libcvxhost.so into the package")
        staged = build / "python" / "aircooler"
        extension = Path(self.get_ext_fullpath(ext.name))
        extension.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(staged / extension.name, extension)
        shutil.copyfile(staged / "libcvxhost.so", extension.parent / "libcvxhost.so")


setup(version=project_version(), ext_modules=[Extension("aircooler._native", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
