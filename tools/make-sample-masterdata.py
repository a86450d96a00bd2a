#!/usr/bin/env python3
"""Writes the sample club file and shooter file of examples/.

Deterministic (fixed seed) and made of invented names. The files are Windows-1252 with
CR LF line ends, like the federation's own export, and contain a few lines that the
import skips on purpose: clubs of other districts, a short club number, a repeated
club, shooter lines without a club number or with too few fields.

Usage: tools/make-sample-masterdata.py [OUTPUT_FOLDER]   (default: examples)
"""

import os
import random
import sys

SEED = 1907

DISTRICTS = {
    "1.19.0.05": ["Brovan", "Selmig", "Ostra", "Kelbach", "Unterwarn", "Frisen"],
    "1.19.0.06": ["Quarnholt", "Lindrach", "Pellhof", "Sommau", "Tiefwil"],
    "1.19.0.10": ["Vindelo", "Amsel", "Birkwang", "Dornfeld", "Erlau", "Gugg",
                  "Hasliwil", "Morgental", "Rüttenau", "Schönwil", "Zell am Bord"],
}
CLUB_KINDS = ["Schützengesellschaft", "Schützenverein", "Feldschützen", "Sportschützen",
              "Militärschützen"]
FIRST_F = ["Anna", "Lea", "Mia", "Nora", "Sara", "Jana", "Lara", "Zoé", "Léonie", "Chiara",
           "Elin", "Maëlle", "Ronja", "Selin", "Tamara"]
FIRST_M = ["Luca", "Noah", "Jonas", "Timo", "Nils", "Rémy", "Jürg", "Andrin", "Fabio", "Gian",
           "Mattia", "Séverin", "Urs", "Yannick", "Dario"]
LAST = ["Ambühl", "Brändli", "Corrodi", "Dürrenmatter", "Eggimann", "Flückli", "Gfeller",
        "Häfliger", "Imobersteg", "Jöhr", "Kälin", "Lüthold", "Marbacher", "Nägeli",
        "Oberholzer", "Pfändler", "Rüegsegger", "Schläfli", "Tanner-Wyss", "Uebelhart",
        "Vögtlin", "Wälchli", "Zgraggen", "Zürcher-Blum"]
STREETS = ["Dorfstrasse", "Bahnhofweg", "Schützenmatt", "Kirchgasse", "Am Rain", "Lindenhof",
           "Mühleweg", "Bärenplatz", "Obere Gasse", "Zielweg"]
CATEGORIES = ["Aktiv-A G300m", "Aktiv-B G300m", "Aktiv-A P50m", "Jungschütze G300m",
              "Jugendliche G300m", "Passivmitglied", "Ehrenmitglied"]
FUNCTIONS = ["", "", "", "", "Präsident", "Kassier", "Aktuar", "Jungschützenleiter",
             "Schützenmeister"]


def clubs(rng):
    result = []
    for county, places in DISTRICTS.items():
        for n, place in enumerate(places, start=1):
            number = "%s.%03d" % (county, n * 3 - rng.randint(0, 2))
            name = "%s %s" % (rng.choice(CLUB_KINDS), place)
            result.append((number, name, place))
    return result


def leader(rng, place):
    first = rng.choice(FIRST_M + FIRST_F)
    last = rng.choice(LAST)
    return ["%s %s" % (first, last),
            "%s %d" % (rng.choice(STREETS), rng.randint(1, 60)),
            "%d %s" % (rng.randint(1000, 9999), place),
            "0%d %03d %02d %02d" % (rng.randint(21, 91), rng.randint(100, 999),
                                    rng.randint(0, 99), rng.randint(0, 99)),
            "%s.%s@example.org" % (ascii_name(first), ascii_name(last))]


def ascii_name(text):
    table = str.maketrans({"ä": "ae", "ö": "oe", "ü": "ue", "é": "e", "è": "e", "ë": "e",
                           " ": "", "-": ""})
    return text.lower().translate(table)


def club_file(rng, club_list):
    lines = ["verein;vereinsname;leitername;leiterstrasse;leiterort;leitertelefon;leiteremail"]
    for number, name, place in club_list:
        style = rng.random()
        if style < 0.1:
            lines.append("%s;%s" % (number, name))  # no leader known
        elif style < 0.2:
            lines.append(";".join([number, name] + leader(rng, place)[:4]))  # six fields
        else:
            lines.append(";".join([number, name] + leader(rng, place)))
    # Lines the import skips: a short number, a repeated club, and a trailing blank line.
    lines.append("1.19.0.10.07;Schützenverein Kurznummer;;;;;")
    lines.append(";".join([club_list[-1][0], "Doppelter Eintrag"] + ["", "", "", "", ""]))
    lines.append("")
    return lines


def birth_date(rng, youth):
    year = rng.randint(2007, 2012) if youth else rng.randint(1950, 2006)
    month = rng.randint(1, 12)
    day = rng.randint(1, 28)
    style = rng.random()
    if style < 0.05:
        return "%d.%d.%02d" % (day, month, year % 100)  # two-digit year
    if style < 0.07:
        return ""
    return "%02d.%02d.%04d" % (day, month, year)


def shooter_file(rng, club_list, persons):
    header = ("adressnummer;geschlecht;vorname;nachname;strasse;plz;ort;telefonp;telefonm;"
              "emailp;geburtsdatum;verein;kategorie;taetigkeit;jskursteilnehmer")
    lines = [header]
    number = 100000
    for _ in range(persons):
        number += rng.randint(1, 40)
        female = rng.random() < 0.35
        first = rng.choice(FIRST_F if female else FIRST_M)
        last = rng.choice(LAST)
        youth = rng.random() < 0.3
        home = rng.choice(club_list)
        memberships = [home]
        while rng.random() < 0.3 and len(memberships) < 3:
            other = rng.choice(club_list)
            if other not in memberships:
                memberships.append(other)
        person = [str(number), "w" if female else "m", first, last,
                  "%s %d" % (rng.choice(STREETS), rng.randint(1, 80)),
                  str(rng.randint(1000, 9999)), home[2],
                  "" if rng.random() < 0.4 else "0%d %03d %02d %02d" % (
                      rng.randint(21, 91), rng.randint(100, 999), rng.randint(0, 99),
                      rng.randint(0, 99)),
                  "" if rng.random() < 0.3 else "07%d %03d %02d %02d" % (
                      rng.randint(6, 9), rng.randint(100, 999), rng.randint(0, 99),
                      rng.randint(0, 99)),
                  "" if rng.random() < 0.5 else "%s.%s@example.net" % (
                      ascii_name(first), ascii_name(last)),
                  birth_date(rng, youth)]
        for i, club in enumerate(memberships):
            if youth and i == 0:
                category, function, course = "Jugendliche G300m", "", "1"
            else:
                category = rng.choice(CATEGORIES[:3] + CATEGORIES[5:])
                function, course = rng.choice(FUNCTIONS), "0"
            lines.append(";".join(person + [club[0], category, function, course]))
        if rng.random() < 0.03:
            # A line without a usable club number and a truncated line: both skipped.
            lines.append(";".join(person + ["1.19.0", "Passivmitglied", "", "0"]))
            lines.append(";".join(person[:5]))
    lines.append("")
    return lines


def write(path, lines):
    with open(path, "wb") as f:
        f.write("\r\n".join(lines).encode("cp1252"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "examples"
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(SEED)
    club_list = clubs(rng)
    write(os.path.join(folder, "ruv-vereine.csv"), club_file(rng, club_list))
    write(os.path.join(folder, "ruv-schuetzen.csv"), shooter_file(rng, club_list, 240))


if __name__ == "__main__":
    main()
