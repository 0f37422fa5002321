#!/usr/bin/env python3
"""Checks the translation sources against the program's texts.

check_translations.py LUPDATE SOURCE_DIR TS_FILE...

Runs lupdate over the sources into copies of the .ts files, as `update_translations` does but
keeping what is gone, and fails when any text is new (a tr() without its translation),
unfinished, vanished or obsolete, or when a translation loses a placeholder, an access key or
a plural form, gives two entries of one window the same access key, or breaks the typography of
its language.
"""

import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

PLACEHOLDER = re.compile(r"%(?:n|L?[1-9])")
# One "&x" marks the access key x; "&&" is a literal ampersand.
ACCESS_KEY = re.compile(r"&(?!&)(\w)")
NARROW_NO_BREAK_SPACE = "\u202f"
NO_BREAK_SPACE = "\u00a0"


def updated_copies(lupdate, sources, ts_files, folder):
    copies = []
    for ts_file in ts_files:
        copy = Path(folder) / ts_file.name
        shutil.copy(ts_file, copy)
        options = ["-pluralonly"] if ts_file.name.endswith("_en.ts") else []
        subprocess.run([lupdate, "-locations", "none", "-recursive", sources, *options,
                        "-ts", str(copy)], check=True, capture_output=True)
        copies.append((ts_file.name, copy))
    return copies


def access_key(text):
    keys = ACCESS_KEY.findall(text)
    return keys[0].lower() if len(keys) == 1 else None


def typography_problems(language, text):
    problems = []
    if language in ("de", "fr") and '"' in text:
        problems.append('straight quotes, not „…“ or « … »')
    if language != "fr":
        return problems
    spaces = (NARROW_NO_BREAK_SPACE, NO_BREAK_SPACE)
    for match in re.finditer(r"[:;!?]", text):
        before = text[match.start() - 1] if match.start() else ""
        after = text[match.end()] if match.end() < len(text) else ""
        # Not punctuation: "https://", "::1", "14:30", "localhost:8080".
        if match.group() == ":" and (after in "/:" and after or before == ":"
                                     or after.isdigit() and not before.isspace()):
            continue
        if before not in spaces:
            problems.append(f"no narrow no-break space before {match.group()!r}")
    if re.search("«[^" + "".join(spaces) + "]|[^" + "".join(spaces) + "]»", text):
        problems.append("guillemets without narrow no-break spaces inside")
    return problems


def check(name, path):
    language = ElementTree.parse(path).getroot().get("language")
    problems = []
    for context in ElementTree.parse(path).getroot().iter("context"):
        context_name = context.findtext("name")
        keys = {}
        for message in context.iter("message"):
            source = message.findtext("source")
            where = f"{name}: {context_name}: {source!r}"
            translation = message.find("translation")
            kind = translation.get("type")
            if kind is not None:
                problems.append(f"{where} is {kind}")
                continue
            if message.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.iter("numerusform")]
                if len(forms) != 2 or not all(forms):
                    problems.append(f"{where} lacks a plural form")
            else:
                forms = [translation.text or ""]
                if not forms[0]:
                    problems.append(f"{where} has no translation")
            for form in forms:
                wanted = sorted(set(PLACEHOLDER.findall(source)))
                if language == "en" and "%n" in wanted and "%n" not in form:
                    wanted.remove("%n")  # "for a second"
                if sorted(set(PLACEHOLDER.findall(form))) != wanted:
                    problems.append(f"{where}: {form!r} has other placeholders")
                if bool(access_key(source)) != bool(access_key(form)):
                    problems.append(f"{where}: {form!r} has no single access key")
                if source.endswith("...") and not form.endswith("…"):
                    problems.append(f"{where}: {form!r} does not end with an ellipsis (…)")
                for problem in typography_problems(language, form):
                    problems.append(f"{where}: {form!r} has {problem}")
            # Two labels of one window that English tells apart by their access keys must keep
            # them apart; the same label twice (Delete in the list and in its confirmation) may
            # share its key.
            key, english = access_key(forms[0]), access_key(source)
            if key:
                other_label, other_english = keys.setdefault(key, (forms[0], english))
                if other_label != forms[0] and other_english != english:
                    problems.append(f"{where}: access key {key!r} also taken by {other_label!r}")
    return problems


def main():
    lupdate, sources, *ts_files = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        problems = []
        for name, copy in updated_copies(lupdate, sources, [Path(f) for f in ts_files], folder):
            problems += check(name, copy)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problems; after adding a text, run "
              "`cmake --build build --target update_translations` and translate what it marks "
              "unfinished in translations/*.ts")
        return 1
    print(f"translations complete: {', '.join(Path(f).name for f in ts_files)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
