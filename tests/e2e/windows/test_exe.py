"""The built Kettlewing.exe files (x64 and x86) read back as Windows reads
them, without running them: the version blocks Explorer and Task Manager
show, the flags in the PE header, the manifest the loader applies.

    python3 test_exe.py <x64 exe> <x86 exe>
"""
import re
import struct
import sys
import unittest

EXES = []
RT_VERSION, RT_MANIFEST = 16, 24
TERMINAL_SERVER_AWARE = 0x8000
COMPANY = "The Kettlewing developers"
BLOCKS = {  # language block: FileDescription
    "041104b0": "マウスを追っかけるPompitt",
    "040904b0": "Pompitt, who chases the mouse",
}


class Pe:
    """The parts of a PE file the tests read: its header's flags and its
    resources by (type, id), each the data of its first language."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[pe:pe + 4] == b"PE\0\0", path
        self.machine, sections, _, _, _, opt_size = struct.unpack_from("<HHIIIH", data, pe + 4)
        opt = pe + 24
        magic = struct.unpack_from("<H", data, opt)[0]
        self.dll_characteristics = struct.unpack_from("<H", data, opt + 70)[0]
        dirs = opt + (96 if magic == 0x10B else 112)
        rsrc_rva = struct.unpack_from("<I", data, dirs + 2 * 8)[0]
        self.sections = [struct.unpack_from("<8sIIII", data, opt + opt_size + 40 * i)
                         for i in range(sections)]
        self.rsrc = self.offset(rsrc_rva)

    def offset(self, rva):
        for _, vsize, va, raw_size, raw in self.sections:
            if va <= rva < va + max(vsize, raw_size):
                return raw + rva - va
        raise ValueError(f"RVA {rva:#x} in no section")

    def entries(self, at):
        named, ids = struct.unpack_from("<HH", self.data, self.rsrc + at + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", self.data, self.rsrc + at + 16 + 8 * i)

    def resource(self, kind, ident):
        for k, sub in self.entries(0):
            if k != kind:
                continue
            for i, sub2 in self.entries(sub & 0x7FFFFFFF):
                if i != ident:
                    continue
                _, leaf = next(self.entries(sub2 & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, self.rsrc + leaf)
                return self.data[self.offset(rva):self.offset(rva) + size]
        return None


def version_tree(data, at=0):
    """A VS_VERSIONINFO node: (key, value, {child key: child node})."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = data.index(b"\0\0", at + 6)
    while (end - at - 6) % 2:  # the key's terminator starts on a character
        end = data.index(b"\0\0", end + 1)
    key = data[at + 6:end].decode("utf-16-le")
    p = (end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    raw = data[p:p + size]
    value = raw.decode("utf-16-le").split("\0")[0] if kind == 1 else raw
    children, c = {}, (p + size + 3) & ~3
    while c < at + length:
        child = version_tree(data, c)
        children[child[0]] = child
        c = (c + struct.unpack_from("<H", data, c)[0] + 3) & ~3
    return key, value, children


class Exe(unittest.TestCase):
    def each_exe(self):
        for path in EXES:
            with self.subTest(exe=path):
                yield Pe(path)

    def test_both_architectures(self):
        self.assertEqual(sorted(Pe(p).machine for p in EXES), [0x14C, 0x8664])

    def test_version_blocks_in_japanese_and_english(self):
        for pe in self.each_exe():
            key, _, top = version_tree(pe.resource(RT_VERSION, 1))
            self.assertEqual(key, "VS_VERSION_INFO")
            translation = top["VarFileInfo"][2]["Translation"][1]
            self.assertEqual(struct.unpack("<4H", translation), (0x0411, 1200, 0x0409, 1200))
            blocks = top["StringFileInfo"][2]
            self.assertEqual(sorted(k.lower() for k in blocks), sorted(BLOCKS))
            for block, children in blocks.items():
                values = {k: v for k, v, _ in children[2].values()}
                self.assertEqual(values, {
                    "CompanyName": COMPANY,
                    "FileDescription": BLOCKS[block.lower()],
                    "FileVersion": "1.1.0.0",
                    "InternalName": "Kettlewing",
                    "LegalCopyright": f"Copyright (c) 2026 {COMPANY}",
                    "OriginalFilename": "Kettlewing.exe",
                    "ProductName": "Kettlewing",
                    "ProductVersion": "1.1.0.0",
                }, block)

    def test_terminal_server_aware(self):
        for pe in self.each_exe():
            self.assertTrue(pe.dll_characteristics & TERMINAL_SERVER_AWARE,
                            f"{pe.dll_characteristics:#x}")

    def test_manifest_allows_long_paths(self):
        ns = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
        for pe in self.each_exe():
            manifest = pe.resource(RT_MANIFEST, 1).decode("utf-8")
            settings = re.search(r"<windowsSettings>(.*?)</windowsSettings>", manifest, re.S)
            self.assertIsNotNone(settings, manifest)
            self.assertRegex(settings.group(1),
                             rf'<longPathAware xmlns="{re.escape(ns)}">true</longPathAware>')


if __name__ == "__main__":
    EXES[:] = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main()
