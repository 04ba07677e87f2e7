"""The places of a declared form's controls, read from the program's own
table (ui/forms.h), so that a test clicks where the program puts a control.

    from forms import settings_form
    x, y = settings_form().centre("Apply")   # in the client area, at scale 1
"""
import os
import re
from collections import namedtuple

FORMS_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui", "forms.h")

Rect = namedtuple("Rect", "x y w h")

_INT = r"\s*(-?\d+)\s*"
# {ControlId::Apply, ControlKind::Button, {168, 200, 65, 25}, ...
_CONTROL = re.compile(r"\{\s*ControlId::(\w+)\s*,\s*ControlKind::\w+\s*,\s*\{" +
                      ",".join([_INT] * 4) + r"\}")


class Form:
    def __init__(self, name, client, controls):
        self.name = name
        self.client = client        # (width, height) of the client area
        self.controls = controls    # ControlId name -> Rect

    def rect(self, control):
        try:
            return self.controls[control]
        except KeyError:
            raise LookupError(f"{self.name} in ui/forms.h has no control {control}") from None

    def centre(self, control):
        r = self.rect(control)
        return (r.x + r.w // 2, r.y + r.h // 2)


def read_form(name, path=FORMS_H):
    """The DeclaredForm `name` (kSettingsForm, say): its client size and
    each control's rectangle."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = re.search(rf"\bDeclaredForm\s+{re.escape(name)}\s*\{{", text)
    if not start:
        raise LookupError(f"no DeclaredForm {name} in {path}")
    end = text.find("\n};", start.end())
    body = text[start.end():end]
    # The caption's string, then the client area's width and height.
    size = re.match(r'\s*"[^"]*"\s*,' + _INT + "," + _INT + ",", body)
    controls = {m.group(1): Rect(*map(int, m.group(2, 3, 4, 5))) for m in _CONTROL.finditer(body)}
    if not size or not controls:
        raise LookupError(f"{name} in {path} is not in the form this reader knows")
    return Form(name, (int(size.group(1)), int(size.group(2))), controls)


def settings_form():
    return read_form("kSettingsForm")
