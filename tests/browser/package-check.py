#!/usr/bin/env python3
"""Checks a generated site's package as a system that imports it reads it.

    package-check.py SITE

The one zip archive at the site's root is unpacked into a temporary folder:
imsmanifest.xml is at its root; every file a resource or a file element
names is there; every schema file xsi:schemaLocation names (a name, not a
web address) is there; the archive holds exactly the site's files but the
frame page scrmfrm.htm and the archive itself (no temporary file of the
run); no mastery score lies outside 0-100 and no pass mark outside 0-1.
The manifest is checked by xmllint against the schema files the package
itself carries, through a wrapper schema that imports every namespace it
names; a manifest that names only web addresses is checked for being well
formed. Prints one "ok" or "FAIL" line per fact; exits 1 on a failure.
"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

XSI = "{http://www.w3.org/2001/XMLSchema-instance}"
failures = 0


def report(ok, text):
    global failures
    print(("ok   " if ok else "FAIL ") + text)
    if not ok:
        failures += 1


def local(tag):
    return tag.rsplit("}", 1)[-1]


def site_files(root):
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def main():
    site = sys.argv[1]
    name = os.path.basename(os.path.normpath(site.rstrip("/").rsplit("/site", 1)[0])) or site
    archives = [f for f in os.listdir(site) if f.lower().endswith(".zip")]
    report(len(archives) == 1, f"{name}: one archive at the site's root ({', '.join(archives)})")
    if len(archives) != 1:
        return 1
    with zipfile.ZipFile(os.path.join(site, archives[0])) as archive:
        listed = {n for n in archive.namelist() if not n.endswith("/")}
        expected = site_files(site) - {"scrmfrm.htm", archives[0]}
        report(listed == expected, f"{name}: the archive holds the site's files"
               + "".join(f"\n     only in the archive: {n}" for n in sorted(listed - expected))
               + "".join(f"\n     only in the site: {n}" for n in sorted(expected - listed)))
        with tempfile.TemporaryDirectory() as folder:
            archive.extractall(folder)
            return check_manifest(name, folder)


def check_manifest(name, folder):
    manifest = os.path.join(folder, "imsmanifest.xml")
    report(os.path.isfile(manifest), f"{name}: imsmanifest.xml at the root of the package")
    if not os.path.isfile(manifest):
        return 1
    root = ET.parse(manifest).getroot()
    missing = set()
    for element in root.iter():
        if local(element.tag) in ("resource", "file") and element.get("href"):
            href = element.get("href").split("?")[0].split("#")[0]
            if "://" not in href and not os.path.isfile(os.path.join(folder, href)):
                missing.add(href)
    report(not missing, f"{name}: every file the manifest names is in the package"
           + "".join(f"\n     missing: {m}" for m in sorted(missing)))

    pairs = (root.get(XSI + "schemaLocation") or "").split()
    locations = list(zip(pairs[0::2], pairs[1::2]))
    local_schemas = [(ns, f) for ns, f in locations if "://" not in f]
    absent = [f for _, f in local_schemas if not os.path.isfile(os.path.join(folder, f))]
    report(not absent, f"{name}: every schema file the manifest names is in the package"
           + "".join(f"\n     missing: {f}" for f in absent))

    scores = [e.text.strip() for e in root.iter() if local(e.tag) == "masteryscore"]
    bad = [s for s in scores if not s.isdigit() or int(s) > 100]
    report(not bad, f"{name}: {len(scores)} mastery scores, all within 0-100 {bad}")
    measures = [e.text.strip() for e in root.iter() if local(e.tag) == "minNormalizedMeasure"]
    bad = [m for m in measures if not 0 <= float(m) <= 1]
    report(not bad, f"{name}: {len(measures)} pass marks, all within 0-1 {bad}")

    if local_schemas and not absent:
        wrapper = os.path.join(folder, "wrapper-of-the-check.xsd")
        with open(wrapper, "w", encoding="utf-8") as out:
            out.write('<?xml version="1.0"?>\n<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                      'targetNamespace="urn:check:wrapper">\n')
            for ns, f in local_schemas:
                out.write(f'  <xs:import namespace="{ns}" schemaLocation="{f}"/>\n')
            out.write("</xs:schema>\n")
        command = ["xmllint", "--noout", "--nonet", "--schema", wrapper, manifest]
    else:
        command = ["xmllint", "--noout", "--nonet", manifest]
    result = subprocess.run(command, capture_output=True, text=True)
    report(result.returncode == 0, f"{name}: xmllint {'with the package schemas' if len(command) > 4 else 'well formed'}"
           + ("" if result.returncode == 0 else "\n" + result.stderr[-2000:]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(1 if main() or failures else 0)
