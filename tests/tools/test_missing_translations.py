#!/usr/bin/env python3
"""The translation scanner on small trees of its own: which literals it takes for keys."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "missing-translations")

TS_HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="en_US">\n<context>\n' \
          "    <name>Zentrel</name>\n"


def catalogue(entries):
    body = "".join(f"    <message>\n        <source>{s}</source>\n        <translation>{t}</translation>\n"
                   "    </message>\n" for s, t in entries.items())
    return TS_HEAD + body + "</context>\n</TS>\n"


def run(files, entries=None, *flags):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, "src", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(os.path.join(root, "resources", "translations"))
        with open(os.path.join(root, "resources", "translations", "zentrel_en.ts"), "w", encoding="utf-8") as f:
            f.write(catalogue(entries or {}))
        done = subprocess.run([sys.executable, SCRIPT, "--root", root, *flags], capture_output=True, text=True)
        return done.returncode, done.stdout


def keys(files):
    code, out = run(files, None, "--keys")
    assert code == 0, out
    return {line.split("\t", 1)[1] for line in out.splitlines()}


class Keys(unittest.TestCase):
    # (case, source of src/a/view.cpp, texts that are keys, literals that are not)
    CASES = [
        ("split over lines", 'void f() { show(localized(u"Prima "\n    u"parte"_s)); }',
         {"Prima parte"}, {"Prima ", "parte"}),
        ("ternary arms, not its condition",
         'void f(bool on) { show(localized(mode == u"none" ? u"Neantrenat"_s : u"Slab"_s)); }',
         {"Neantrenat", "Slab"}, {"none"}),
        ("QStringLiteral and StringsStore::text",
         'void f() { a(localized(QStringLiteral("Se încarcă…"))); b(StringsStore::text(u"%lld serii"_s, {n})); }',
         {"Se încarcă…", "%lld serii"}, set()),
        ("a helper's parameters, each of them",
         'QWidget* card(const QString& title, const QString& icon, const QString& note, QWidget* p)\n'
         '{ auto* w = label(localized(title), p); w->add(localized(note)); return w; }\n'
         'void f() { card(u"Platouri"_s, u"chart.bar"_s, u"Fără progres"_s, this); }',
         {"Platouri", "Fără progres"}, {"chart.bar"}),
        ("a named lambda that hands its text on",
         'void f() { auto add = [this](QWidget* s, const QString& title) { tabs->addTab(s, localized(title)); };\n'
         '  add(new View, u"Acasă"_s); }',
         {"Acasă"}, set()),
        ("a constant", 'inline const QString sectionRecent = QStringLiteral("Recente");\n'
                       'void f() { show(localized(sectionRecent)); }', {"Recente"}, set()),
        ("a local table walked by a range-for, without its object names",
         'void f() { const std::pair<const char16_t*, const char16_t*> tabs[] = {{u"tabAppButton", u"Toate"},\n'
         '  {u"tabOwnButton", u"Ale mele"}};\n'
         '  for (const auto& [name, text] : tabs) button(localized(QString::fromUtf16(text)), name); }',
         {"Toate", "Ale mele"}, {"tabAppButton", "tabOwnButton"}),
        ("what a function returns, not a text built from pieces",
         'QString period(int p) { switch (p) { case 0: return u"4 săpt."_s; } return u"Tot"_s; }\n'
         'QString rest(int s) { return QString::number(s) + u" sec"_s; }\n'
         'void f() { show(localized(period(1))); show(localized(rest(5))); }',
         {"4 săpt.", "Tot"}, {" sec"}),
        ("a table handed to a helper that looks up each entry",
         'QList<Choice> genders() { return {{u"MALE"_s, u"Masculin"_s}, {u"OTHER"_s, u"Altul"_s}}; }\n'
         'QWidget* row(const QList<Choice>& choices) { for (const Choice& c : choices) add(localized(c.label)); }\n'
         'void f() { row(genders()); }',
         {"Masculin", "Altul"}, {"MALE", "OTHER"}),
        ("comments and a member of another object named like a lookup",
         '// localized(u"Comentariu")\n/* localized(u"Bloc") */\nvoid f() { x.localized(u"Membru"_s); }',
         set(), {"Comentariu", "Bloc", "Membru"}),
    ]

    def test_keys(self):
        for case, source, expected, not_keys in self.CASES:
            with self.subTest(case):
                found = keys({"a/view.cpp": source})
                self.assertLessEqual(expected, found)
                self.assertFalse(not_keys & found, f"taken for keys: {not_keys & found}")


class Report(unittest.TestCase):
    SOURCE = {"a/view.cpp": 'void f() { show(localized(u"Salvează"_s)); show(localized(u"Șterge"_s)); }'}

    def test_a_text_without_english_fails(self):
        code, out = run(self.SOURCE, {"Salvează": "Save"})
        self.assertEqual(code, 1)
        self.assertIn("missing: src/a/view.cpp:1: Șterge", out)
        self.assertNotIn("Salvează", out)

    def test_an_empty_translation_counts_as_missing(self):
        code, out = run(self.SOURCE, {"Salvează": "Save", "Șterge": ""})
        self.assertEqual(code, 1)
        self.assertIn("missing: src/a/view.cpp:1: Șterge", out)

    def test_a_message_holding_two_texts_fails(self):
        # What a merge leaves: two pairs in one <message>, of which lrelease keeps one.
        merged = {"Salvează": "Save</translation>\n        <source>Șterge</source>\n        <translation>Delete"}
        code, out = run(self.SOURCE, merged)
        self.assertEqual(code, 1)
        self.assertIn("malformed message: Salvează | Șterge", out)

    def test_a_text_given_twice_fails(self):
        code, out = run(self.SOURCE, {"Salvează": "Save</translation>\n    </message>\n    <message>\n"
                                                  "        <source>Salvează</source>\n        <translation>Save",
                                      "Șterge": "Delete"})
        self.assertEqual(code, 1)
        self.assertIn("malformed message: Salvează (twice; lrelease drops one)", out)

    def test_unused_entries_are_listed_and_fail_only_when_strict(self):
        entries = {"Salvează": "Save", "Șterge": "Delete", "Arhivează": "Archive"}
        self.assertEqual(run(self.SOURCE, entries), (0, "unused: Arhivează\n"))
        self.assertEqual(run(self.SOURCE, entries, "--strict")[0], 1)

    def test_romanian_literals_no_lookup_reaches_are_listed_on_request(self):
        files = {"a/view.cpp": self.SOURCE["a/view.cpp"] + '\nvoid g() { label->setText(u"Pauza s-a încheiat"_s); }'}
        code, out = run(files, {"Salvează": "Save", "Șterge": "Delete"}, "--not-looked-up")
        self.assertEqual(code, 0)
        self.assertEqual(out, "not looked up: src/a/view.cpp:2: Pauza s-a încheiat\n")


if __name__ == "__main__":
    unittest.main()
