#!/usr/bin/env python3
"""Checks the screens' translations (assets/translations/pendant_LANG.ts).

    translations.py [ROOT]            fails unless the files are current and complete
    translations.py --update [ROOT]   brings them up to date with the sources (lupdate)

Current: lupdate over the sources and forms finds exactly the texts the files hold. Complete:
every text has its Korean translation, with the same %1 ... %9 and %n places and the same
line ends and blanks at its ends (the forms' icon buttons lay out by them). The English file
holds only corrections: a text it leaves empty shows as written.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCES = ["app", "base", "controller", "device", "io", "motion", "service", "teach", "ui",
           "assets/_uiFiles"]
FILES = {"ko": "assets/translations/pendant_ko.ts", "en": "assets/translations/pendant_en.ts"}
PLACE = re.compile(r"%(?:\d|n)")
UPDATE = "cmake --build --preset default --target pendant_lupdate"


def lupdate(root: pathlib.Path, ts: list) -> None:
    cmd = ["lupdate", "-silent", "-locations", "none", "-no-obsolete", "-extensions", "h,cpp,ui",
           *SOURCES, "-ts", *[str(t) for t in ts]]
    run = subprocess.run(cmd, cwd=root, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("translations: lupdate failed:\n" + run.stderr)


def messages(path: pathlib.Path) -> dict:
    """(context, source, comment) -> (translation, type) of a .ts file."""
    out = {}
    for ctx in ET.parse(path).getroot().findall("context"):
        name = ctx.findtext("name")
        for m in ctx.findall("message"):
            tr = m.find("translation")
            out[(name, m.findtext("source") or "", m.findtext("comment") or "")] = (
                tr.text or "" if tr is not None else "", tr.get("type", "") if tr is not None else "")
    return out


def ends(text: str) -> tuple:
    return (len(text) - len(text.lstrip()), text[:len(text) - len(text.lstrip())],
            text[len(text.rstrip()):])


def main(argv: list) -> int:
    update = "--update" in argv
    args = [a for a in argv[1:] if a != "--update"]
    root = pathlib.Path(args[0] if args else ".").resolve()
    files = {lang: root / f for lang, f in FILES.items()}
    if update:
        lupdate(root, list(files.values()))
        print("translations: updated " + ", ".join(FILES.values()))
        return 0

    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        fresh = {}
        for lang, f in files.items():
            if not f.is_file():
                sys.exit("translations: {} is missing; make it with: {}".format(FILES[lang], UPDATE))
            copy = pathlib.Path(tmp) / f.name
            shutil.copy(f, copy)
            fresh[lang] = copy
        lupdate(root, list(fresh.values()))
        for lang in files:
            held, now = set(messages(files[lang])), set(messages(fresh[lang]))
            for ctx, src, _ in sorted(now - held):
                faults.append("{}: new text {!r} ({}) is not in the file".format(FILES[lang], src, ctx))
            for ctx, src, _ in sorted(held - now):
                faults.append("{}: {!r} ({}) is no longer in the sources".format(FILES[lang], src, ctx))
    if faults:
        faults.append("bring the files up to date with: " + UPDATE)

    korean = messages(files["ko"])
    for (ctx, src, _), (tr, kind) in sorted(korean.items()):
        where = "{}: {!r} ({})".format(FILES["ko"], src, ctx)
        if not tr.strip() or kind == "unfinished":
            faults.append(where + " has no Korean translation")
            continue
        if sorted(PLACE.findall(tr)) != sorted(PLACE.findall(src)):
            faults.append(where + ": the translation {!r} changes the % places".format(tr))
        if ends(tr)[1:] != ends(src)[1:]:
            faults.append(where + ": the translation {!r} changes the blanks or line ends at its "
                          "ends".format(tr))
    corrected = 0
    for (ctx, src, _), (tr, kind) in sorted(messages(files["en"]).items()):
        if not tr:
            continue
        corrected += 1
        where = "{}: {!r} ({})".format(FILES["en"], src, ctx)
        if tr == src:
            faults.append(where + " is \"corrected\" to itself; leave it empty")
        if sorted(PLACE.findall(tr)) != sorted(PLACE.findall(src)):
            faults.append(where + ": the correction {!r} changes the % places".format(tr))
    for f in faults:
        print("translations: " + f)
    if faults:
        return 1
    print("translations: {} texts, each with its Korean translation; {} English corrections".format(
        len(korean), corrected))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
