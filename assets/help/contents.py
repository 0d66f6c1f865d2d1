#!/usr/bin/env python3
"""The help viewer's contents tree, taken from a user guide's chapter and page lines.

A chapter of several pages lists them as its children (the viewer maps rows to pages the
same way). The form generator builds the tree from guide.txt; the build translates it into
another language from that language's guide:

    contents.py guide.txt guide.ko.txt OUT.ts ko

writes the tree's texts as Qt translations (context "helpContents"), English to Korean. A
guide whose chapters stand on other pages than guide.txt's is refused.
"""

import re
import sys
from xml.sax.saxutils import escape

CONTEXT = "helpContents"


def read(path):
    """([page titles], [(chapter, first page)]) of the guide at `path`."""
    pages, chapters = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("== "):
                pages.append(line.split("|", 1)[1].strip())
            elif line.startswith("chapter:"):
                chapters.append((line[8:].strip(), len(pages)))
    return pages, chapters


def tree(path):
    """[(chapter, [child page titles])] of the guide at `path`."""
    pages, chapters = read(path)
    out = []
    for i, (name, first) in enumerate(chapters):
        last = chapters[i + 1][1] - 1 if i + 1 < len(chapters) else len(pages)
        out.append((name, pages[first - 1:last] if last > first else []))
    return out


def texts(path):
    """The tree's texts in order: each chapter, then its children."""
    return [t for name, children in tree(path) for t in [name] + children]


def main(argv):
    if len(argv) != 5:
        sys.exit("usage: contents.py GUIDE TRANSLATED_GUIDE OUT.ts LANGUAGE")
    source, translated, out, language = argv[1:]
    src_pages, src_chapters = read(source)
    tr_pages, tr_chapters = read(translated)
    if len(tr_pages) != len(src_pages):
        sys.exit("{}: {} pages, {} has {}".format(translated, len(tr_pages), source, len(src_pages)))
    if [p for _, p in tr_chapters] != [p for _, p in src_chapters]:
        sys.exit("{}: chapters on pages {}, {} has them on pages {}".format(
            translated, [p for _, p in tr_chapters], source, [p for _, p in src_chapters]))
    pairs = {}
    for s, t in zip(texts(source), texts(translated)):
        if pairs.setdefault(s, t) != t:
            sys.exit("{}: \"{}\" is translated both as \"{}\" and \"{}\"".format(
                translated, s, pairs[s], t))
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>",
             '<TS version="2.1" language="{}" sourcelanguage="en">'.format(language),
             "<context>", "    <name>{}</name>".format(CONTEXT)]
    for s, t in pairs.items():
        lines += ["    <message>", "        <source>{}</source>".format(escape(s)),
                  "        <translation>{}</translation>".format(escape(t)), "    </message>"]
    lines += ["</context>", "</TS>", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv)
