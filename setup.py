# Builds the extension module through the project's CMake build and installs the
# one abi3 binary it produces.
import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        root = pathlib.Path(__file__).parent.resolve()
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        build_dir.mkdir(parents=True, exist_ok=True)
        subprocess.check_call([
            "cmake", "-S", str(root), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release", "-DZELTO_BUILD_TESTS=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ])
        subprocess.check_call(["cmake", "--build", str(build_dir), "--target", "_zelto_kiv",
                               "-j", str(os.cpu_count() or 2)])
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build_dir / "_zelto_kiv.abi3.so", target)

    def get_ext_filename(self, ext_name):
        return ext_name + ".abi3.so"


# pip's build folder (setuptools' build/temp*, build/lib*, build/bdist* and the CMake
# build below them) is ./build-pip, apart from the ./build of scripts/build.
PIP_BUILD_DIR = pathlib.Path(__file__).parent.resolve() / "build-pip"

setup(
    ext_modules=[Extension("_zelto_kiv", sources=[], py_limited_api=True)],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": str(PIP_BUILD_DIR)},
             "bdist_wheel": {"py_limited_api": "cp310"}},
)
