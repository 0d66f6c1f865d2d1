"""Small writer for Qt Designer (.ui) files with absolutely placed widgets.

The pendant's screen is a fixed 1280 x 800 panel, so the forms place their widgets
by coordinates; Designer opens and edits the result like any hand-made form.
"""

import re
import xml.etree.ElementTree as ET

# Texts that read the same in every language stay out of the translations: numbers and
# symbols, single letters (the keyboard's letter keys), capitals (model codes, levels, key
# switch positions, I/O points: "KTE", "TEACH", "OUT 12", "J1 +") and the axis names.
_NEUTRAL = re.compile(r"^(?:[^A-Za-z]*|[A-Za-z]|[A-Z0-9 +\-/.]+|(?:Aux ?\d|R[xyz]|[XYZ])(?:/J\d)?)$")
# Properties that are never shown as words.
_NEVER_TEXT = {"styleSheet", "objectName"}


_WORDS = {"OK"}  # capitals that are words


def neutral(text):
    """True for a text no translation changes (see _NEUTRAL)."""
    return text not in _WORDS and bool(_NEUTRAL.match(text))


class Form:
    def __init__(self, root_class, root_name, w, h, title=None, style=None):
        self.names = set()
        self.ui = ET.Element("ui", version="4.0")
        ET.SubElement(self.ui, "class").text = root_name
        self.root = Widget(self, self.ui, root_class, root_name, 0, 0, w, h)
        if title:
            self.root.prop("windowTitle", title)
        if style:
            self.root.prop("styleSheet", style)
        self._actions = []

    def claim(self, name):
        if name in self.names:
            raise ValueError("duplicate object name " + name)
        self.names.add(name)

    def action(self, name, text, checkable=False):
        self.claim(name)
        a = ET.Element("action", name=name)
        _prop(a, "text", text)
        if checkable:
            _prop(a, "checkable", True)
        self._actions.append(a)
        return a

    def write(self, path):
        for a in self._actions:
            self.root.el.append(a)
        ET.SubElement(self.ui, "resources")
        ET.SubElement(self.ui, "connections")
        ET.indent(self.ui, space=" ")
        data = ET.tostring(self.ui, encoding="unicode")
        with open(path, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
            f.write(data)
            f.write("\n")


def _prop(el, name, value, stdset=None, tr=True):
    """tr=False: a text the code replaces (or that no translation changes), left out of the
    translations so that a language change does not put the form's text back."""
    p = ET.SubElement(el, "property", name=name)
    if stdset is not None:
        p.set("stdset", "0")
    if isinstance(value, bool):
        ET.SubElement(p, "bool").text = "true" if value else "false"
    elif isinstance(value, int):
        ET.SubElement(p, "number").text = str(value)
    elif isinstance(value, float):
        ET.SubElement(p, "double").text = repr(value)
    elif isinstance(value, Enum):
        ET.SubElement(p, value.kind).text = value.text
    elif isinstance(value, tuple) and len(value) == 4:
        r = ET.SubElement(p, "rect")
        for tag, v in zip(("x", "y", "width", "height"), value):
            ET.SubElement(r, tag).text = str(v)
    elif isinstance(value, tuple) and len(value) == 2:
        s = ET.SubElement(p, "size")
        ET.SubElement(s, "width").text = str(value[0])
        ET.SubElement(s, "height").text = str(value[1])
    else:
        st = ET.SubElement(p, "string")
        st.text = str(value)
        if not tr or name in _NEVER_TEXT or neutral(st.text):
            st.set("notr", "true")
    return p


class Enum:
    def __init__(self, text, kind="enum"):
        self.text = text
        self.kind = kind


def enum(text):
    return Enum(text)


def flags(text):
    return Enum(text, "set")


CENTER = flags("Qt::AlignCenter")
LEFT = flags("Qt::AlignLeft|Qt::AlignVCenter")
RIGHT = flags("Qt::AlignRight|Qt::AlignVCenter")


class Widget:
    def __init__(self, form, parent_el, cls, name, x, y, w, h, geometry=True):
        form.claim(name)
        self.form = form
        self.cls = cls
        self.name = name
        self.el = ET.SubElement(parent_el, "widget", {"class": cls, "name": name})
        if geometry:
            self.prop("geometry", (x, y, w, h))

    def prop(self, name, value, tr=True):
        _prop(self.el, name, value, tr=tr)
        return self

    def attr(self, name, value):
        a = ET.SubElement(self.el, "attribute", name=name)
        if isinstance(value, Enum):
            ET.SubElement(a, value.kind).text = value.text
        elif isinstance(value, bool):
            ET.SubElement(a, "bool").text = "true" if value else "false"
        else:
            st = ET.SubElement(a, "string")
            st.text = str(value)
            if neutral(st.text):
                st.set("notr", "true")
        return self

    def add(self, cls, name, x=0, y=0, w=10, h=10, text=None, style=None, tr=True, **kw):
        c = Widget(self.form, self.el, cls, name, x, y, w, h)
        if text is not None:
            c.prop("title" if cls == "QGroupBox" else "text", text, tr=tr)
        if style:
            c.prop("styleSheet", style)
        for k, v in kw.items():
            c.prop(k, v)
        return c

    # Pages of stacked and tab widgets get their geometry from the container.
    def page(self, name, title=None, style=None):
        c = Widget(self.form, self.el, "QWidget", name, 0, 0, 0, 0, geometry=False)
        if title is not None:
            c.attr("title", title)
        if style:
            c.prop("styleSheet", style)
        return c

    def table(self, columns=None, rows=None, items=None):
        for t in columns or []:
            col = ET.SubElement(self.el, "column")
            _prop(col, "text", t)
        for t in rows or []:
            row = ET.SubElement(self.el, "row")
            _prop(row, "text", t)
        for (r, c), t in (items or {}).items():
            it = ET.SubElement(self.el, "item", row=str(r), column=str(c))
            _prop(it, "text", t)
            _prop(it, "textAlignment", CENTER)
        return self

    def tree_columns(self, names):
        for t in names:
            col = ET.SubElement(self.el, "column")
            _prop(col, "text", t)
        return self

    def tree_items(self, items, tr=True):
        """items: list of (text, [child texts])"""
        for text, children in items:
            it = ET.SubElement(self.el, "item")
            _prop(it, "text", text, tr=tr)
            for ch in children:
                ci = ET.SubElement(it, "item")
                _prop(ci, "text", ch, tr=tr)
        return self

    def combo_items(self, texts):
        for t in texts:
            it = ET.SubElement(self.el, "item")
            _prop(it, "text", t)
        return self

    def vbox(self, name, margins=0, spacing=0):
        self.form.claim(name)
        lay = ET.SubElement(self.el, "layout", {"class": "QVBoxLayout", "name": name})
        _prop(lay, "spacing", spacing)
        for side in ("leftMargin", "topMargin", "rightMargin", "bottomMargin"):
            _prop(lay, side, margins)
        return Layout(self, lay)

    def addaction(self, name):
        ET.SubElement(self.el, "addaction", name=name)
        return self


class Layout:
    def __init__(self, owner, el):
        self.owner = owner
        self.el = el

    def add(self, cls, name):
        item = ET.SubElement(self.el, "item")
        return Widget(self.owner.form, item, cls, name, 0, 0, 0, 0, geometry=False)
