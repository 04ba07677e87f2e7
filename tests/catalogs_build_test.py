#!/usr/bin/env python3
"""The text catalogs a build takes in: a catalog added to po/ is built into
the program, and one removed from it is gone after the next build.

Configures this project in a build tree of its own, with a po/ folder of its
own, and builds only the generated source that holds the catalogs.

    python3 tests/catalogs_build_test.py [repo_root]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
GENERATED = os.path.join('generated', 'embedded.cpp')


class CatalogsBuild(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='kw-catalogs-')
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.po = os.path.join(self.tmp, 'po')
        self.build = os.path.join(self.tmp, 'build')
        os.mkdir(self.po)
        shutil.copy(os.path.join(ROOT, 'po', 'en.po'), self.po)

    def run_cmake(self, *args):
        done = subprocess.run(['cmake', *args], capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def languages(self):
        """The languages of the catalogs in the generated source, after a build."""
        self.run_cmake('--build', self.build, '--target', GENERATED)
        with open(os.path.join(self.build, GENERATED)) as f:
            text = f.read()
        return sorted(name for name in ('de', 'en', 'pt_BR') if f'{{"{name}", ' in text)

    def test_a_catalog_added_and_removed(self):
        de = os.path.join(self.po, 'de.po')
        shutil.copy(os.path.join(self.po, 'en.po'), de)
        self.run_cmake('-S', ROOT, '-B', self.build, '-G', 'Ninja', f'-DKW_PO_DIR={self.po}',
                       '-DKW_BUILD_APP=OFF', '-DBUILD_TESTING=OFF')
        self.assertEqual(self.languages(), ['de', 'en'])
        shutil.copy(de, os.path.join(self.po, 'pt_BR.po'))
        self.assertEqual(self.languages(), ['de', 'en', 'pt_BR'])
        os.remove(de)
        self.assertEqual(self.languages(), ['en', 'pt_BR'])
        for name in os.listdir(self.po):
            os.remove(os.path.join(self.po, name))
        self.assertEqual(self.languages(), [])


if __name__ == '__main__':
    if len(sys.argv) > 1 and not sys.argv[1].startswith('-'):
        ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
