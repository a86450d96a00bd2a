#!/usr/bin/env python3
"""Writes deterministic competitions (.krv) for comparing the program's outputs.

    tools/make-competitions.py FOLDER [COUNT]
    tools/make-competitions.py --long-names FILE.krv

Each file is built from its own seed, so the same call always writes the same bytes.
The competitions are small but full of the cases the rankings must get right: equal
points and low shots, shooters without a birth date, sections whose results tie (also
at 0.000), sections without competitors, youth groups, groups with too many members,
course codes outside the usual ones, the three districts, and stored section and group
figures that are stale, so that reading them and recomputing them give different lists.
--long-names writes one competition whose club, group and shooter names are long and
alike, for checking that every printed list tells them apart.
"""
import random
import sys
from pathlib import Path

COUNTIES = ["1.19.0.05", "1.19.0.06", "1.19.0.10", "1.19.0.01"]
FIRST = ["Lea", "Nico", "J\u00fcrg", "Ren\u00e9", "Chiara", "Timo", "Mara", "Fl\u00fcri", "Sina", "Andrin"]
LAST = ["Br\u00e4ndli", "Gfeller", "Oberholzer-M\u00fcller", "K\u00e4lin", "Zgraggen", "Wyss",
        "Imhof & S\u00f6hne", "Arnold", "\u00c4bi", "Ammann"]
CLUBS = ["Adler", "B\u00e4ren", "Sch\u00fctzen", "Frohsinn", "Zeller", "Linde", "\u00d6schberg"]


def esc(text):
    out = []
    for ch in text:
        if ch == "&":
            out.append("&amp;")
        elif ch == "<":
            out.append("&lt;")
        elif ch == ">":
            out.append("&gt;")
        elif ord(ch) > 127:
            out.append("&#%d;" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def member(name, kind, value):
    if kind == "string":
        value = esc(value)
    elif kind == "boolean":
        value = "true" if value else "false"
    elif kind == "double":
        value = "%.6f" % value
    return '<%s xsi:type="xsd:%s">%s</%s>\r\n' % (name, kind, value, name)


def struct_list(name, items):
    out = ['<%s>' % name, member("count", "int", len(items)).rstrip("\r\n") + "\r\n"]
    out.append('<%s enc:arrayType="xsd:anyType[]">' % name)
    for fields in items:
        out.append("<struct>")
        out.extend(member(*f) for f in fields)
        out.append("</struct>\r\n")
    out.append("</%s>\r\n</%s>\r\n" % (name, name))
    return "".join(out)


def competition(seed):
    r = random.Random(seed)
    county = COUNTIES[seed % len(COUNTIES)]
    n_sek = r.randint(1, 9)
    sektionen, gruppen, schuetzen = [], [], []
    # A few points lists that several sections share, so that results tie.
    shared = [sorted((r.randint(40, 100) for _ in range(r.randint(1, 6))), reverse=True)
              for _ in range(2)]
    lizenz = 100000 + seed * 1000
    gid = 0
    sid = 0
    for k in range(1, n_sek + 1):
        kind = r.random()
        if kind < 0.15:
            punkte_liste = []  # no competitors
        elif kind < 0.45:
            punkte_liste = list(r.choice(shared))
        else:
            punkte_liste = [r.choice([0, r.randint(30, 100)]) for _ in range(r.randint(1, 14))]
        members = []
        for p in punkte_liste:
            kurs = r.choice([1, 2, 3, 4, 5, 6, 6, 0])
            members.append((kurs, p))
        # Youth, leaders and odd course codes beside the course participants.
        for _ in range(r.randint(0, 4)):
            members.append((7, r.choice([0, r.randint(50, 100), 74])))
        if r.random() < 0.6:
            members.append((10, r.randint(50, 100)))
        if r.random() < 0.15:
            members.append((r.choice([8, 9, 11]), r.randint(50, 100)))
        r.shuffle(members)
        group_ids = []
        for g in range(r.randint(0, 3)):
            gid += 1
            jugend = r.random() < 0.3
            gruppen.append([gid, k, jugend])
            group_ids.append(gid)
        for kurs, punkte in members:
            sid += 1
            lizenz += r.randint(1, 9)
            if r.random() < 0.1:
                birth = None
            else:
                birth = "%04d-%02d-%02dT00:00:00.000Z" % (
                    r.choice([2005, 2008, 2010, 2011, 1970]), r.randint(1, 12), r.choice([1, 2, 15, 28]))
            gruppe = r.choice(group_ids) if group_ids and r.random() < 0.8 else 0
            fields = [("id", "int", sid), ("lizenz", "int", lizenz),
                      ("name", "string", r.choice(LAST)), ("vorname", "string", r.choice(FIRST))]
            if birth:
                fields.append(("birthdate", "dateTime", birth))
            fields += [("kurs", "int", kurs), ("sektion", "int", k), ("gruppe", "int", gruppe),
                       ("punkte", "int", punkte), ("tiefschuss", "int", r.choice([0, 1, 3, 5, 9])),
                       ("flags", "int", r.randint(0, 3))]
            schuetzen.append(fields)
        stale = r.random() < 0.5
        competitors = sum(1 for kurs, p in members if kurs < 7 and p > 0)
        kursbestand = sum(1 for kurs, p in members if kurs < 7)
        wettkampf = r.randint(0, 9) if stale else competitors
        zaehl = r.randint(0, 8) if stale else (max(wettkampf // 2, 4) if kursbestand else 0)
        sektionen.append([
            ("id", "int", k), ("name", "string", "%s %d" % (r.choice(CLUBS), k)),
            ("vereinsnummer", "string", "%s.%d" % (county, 100 + k)),
            ("kursbestand", "int", r.randint(0, 9) if stale else kursbestand),
            ("wettkampf", "int", wettkampf), ("zaehlresultate", "int", zaehl),
            ("oppoints", "int", r.randint(0, 5)), ("fspoints", "int", r.randint(0, 5)),
            ("wspoints", "int", r.randint(0, 300) if stale else 0),
            ("resultat", "double", r.randint(0, 99999) / 1000.0 if stale else 0.0),
            ("leitername", "string", "%s %s" % (r.choice(FIRST), r.choice(LAST))),
            ("leiterstrasse", "string", "Dorfstrasse %d" % r.randint(1, 90)),
            ("leiterort", "string", "%d Quarnholt" % r.randint(1000, 9999)),
            ("leitertelefon", "string", "079 %d" % r.randint(1000000, 9999999)),
            ("leiteremail", "string", "leitung%d@example.org" % k), ("flags", "int", 0)])
    group_items = []
    for g_id, k, jugend in gruppen:
        stale = r.random() < 0.5
        group_items.append([
            ("id", "int", g_id), ("name", "string", "Gruppe %d" % g_id), ("sektion", "int", k),
            ("punkte", "int", r.randint(0, 400) if stale else 0),
            ("hoechstresultat", "int", r.randint(0, 100) if stale else 0),
            ("vollstaendig", "boolean", stale and r.random() < 0.5),
            ("flags", "int", 1 if jugend else 0)])
    return document(county, "%s %d" % (r.choice(CLUBS), seed), "%d. Juni 2024" % (1 + seed % 28),
                    sektionen, group_items, schuetzen)


def document(county, verein, datum, sektionen, group_items, schuetzen):
    head = ('<?xml version="1.0" encoding="utf-8"?>\r\n'
            '<env:Envelope env:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/" '
            'xmlns:enc="http://schemas.xmlsoap.org/soap/encoding/" '
            'xmlns:env="http://schemas.xmlsoap.org/soap/envelope/" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><env:Body><krv_daten>')
    allgemein = "<allgemein>" + "".join(member(*f) for f in [
        ("version", "int", 1600), ("county", "string", county),
        ("verein", "string", verein), ("datum", "string", datum), ("jahr", "int", 2024),
        ("kranzkurs1", "int", 75), ("kranzkurs2", "int", 75), ("kranzkurs3", "int", 76),
        ("kranzkurs4", "int", 78), ("kranzkurs5", "int", 80), ("kranzkurs6", "int", 82),
        ("kranzkursjj", "int", 74)]) + "</allgemein>\r\n"
    return (head + allgemein + struct_list("sektionen", sektionen) +
            struct_list("gruppen", group_items) + struct_list("schuetzen", schuetzen) +
            "</krv_daten>\r\n</env:Body>\r\n</env:Envelope>\r\n")


LONG_CLUBS = (["Pistolen- und Gewehrsch\u00fctzen D\u00fcbendorf-Gfenn %d" % k for k in range(1, 13)] +
              ["Sportsch\u00fctzengesellschaft W\u00e4denswil-Au %d" % k for k in range(1, 12)] +
              ["Schiesssportverein Sch\u00f6nenberg-Hirzel-Hinteregg %d" % k for k in range(1, 12)] +
              ["Feldsch\u00fctzengesellschaft Affoltern am Albis %s" % c for c in "ABCDEFGHIJK"])
LONG_LAST = ["M\u00fcller-Sch\u00f6nenberger-Ottiger", "Oberholzer-Br\u00e4ndli-Zgraggen",
             "Zimmermann-Wetzikon-Hasler"]
LONG_FIRST = ["Anna-Katharina", "Anna-Kathrin", "Anna-Karolina", "Marie-Louise", "Marie-Luise",
              "Jan-Philipp"]


def long_names():
    """About 45 clubs whose names share their first 30 characters and more, groups named
    alike, and shooters with long double names that differ only at their end."""
    r = random.Random(4711)
    sektionen, gruppen, schuetzen = [], [], []
    sid = 0
    gid = 0
    for k, club in enumerate(LONG_CLUBS, start=1):
        sektionen.append([
            ("id", "int", k), ("name", "string", club),
            ("vereinsnummer", "string", "1.19.0.05.%d" % (100 + k)),
            ("kursbestand", "int", 0), ("wettkampf", "int", 0), ("zaehlresultate", "int", 0),
            ("oppoints", "int", 0), ("fspoints", "int", 0), ("wspoints", "int", 0),
            ("resultat", "double", 0.0), ("flags", "int", 0)])
        ids = []
        for g in range(2 if k % 3 else 6):
            gid += 1
            gruppen.append([("id", "int", gid), ("name", "string", "Gruppe %s" % "ABCDEF"[g]),
                            ("sektion", "int", k), ("punkte", "int", 0),
                            ("hoechstresultat", "int", 0), ("vollstaendig", "boolean", False),
                            ("flags", "int", 1 if g % 2 else 0)])
            ids.append((gid, g % 2 == 1))
        for n in range(r.randint(4, 9)):
            sid += 1
            kurs = [1, 2, 3, 4, 5, 6, 7, 10][n % 8]
            # Youth in the youth groups, course participants in the others, leaders in none.
            fitting = [g for g, jugend in ids if jugend == (kurs == 7)] if kurs != 10 else []
            gruppe = fitting[n % len(fitting)] if fitting else 0
            fields = [("id", "int", sid), ("lizenz", "int", 500000 + sid),
                      ("name", "string", LONG_LAST[sid % len(LONG_LAST)]),
                      ("vorname", "string", LONG_FIRST[sid // len(LONG_LAST) % len(LONG_FIRST)]),
                      ("birthdate", "dateTime", "%04d-03-15T00:00:00.000Z" % (2008 + sid % 6)),
                      ("kurs", "int", kurs), ("sektion", "int", k), ("gruppe", "int", gruppe),
                      ("punkte", "int", r.randint(60, 100)), ("tiefschuss", "int", r.choice([0, 3])),
                      ("flags", "int", 0)]
            schuetzen.append(fields)
    return document("1.19.0.05", LONG_CLUBS[0], "8. Juni 2024", sektionen, gruppen, schuetzen)


def main():
    if sys.argv[1:2] == ["--long-names"]:
        Path(sys.argv[2]).write_bytes(long_names().encode("ascii"))
        return
    folder = Path(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    folder.mkdir(parents=True, exist_ok=True)
    for seed in range(1, count + 1):
        (folder / ("gen-%02d.krv" % seed)).write_bytes(competition(seed).encode("ascii"))


if __name__ == "__main__":
    main()
