#!/usr/bin/env python3
"""Reads back what `korvane-cli export` writes for tests/data/export/wettkampf.krv with
readers that share no code with ours: openpyxl for the workbook, the csv module for the
CSV files, html.parser for the web page.

Usage: check_export.py xlsx|csv|html KORVANE_CLI FIXTURE.krv
Exit 0 when everything matches, 1 with the differences on stderr, 77 when openpyxl
is missing (the xlsx case is skipped then).
"""

import csv
import datetime
import html.parser
import io
import os
import subprocess
import sys
import tempfile

SEKTION = 'SV Zeller "Tell"; Ost'

# Sheet name, key, column titles, row count, first row (numbers, dates and texts as a
# spreadsheet holds them).
RANKINGS = [
    ("Sektionsrangliste", "sektionen",
     ["Rang", "Sektion", "Kursbestand", "Teilnehmer", "Zählresultate", "Punkte"], 3,
     [1, SEKTION, 6, 5, 4, 83.25]),
    ("Gruppenrangliste", "gruppen",
     ["Rang", "Sektion", "Gruppenname", "Best.Res.", "Punkte", "Mitglieder"], 1,
     [1, SEKTION, "Zeller; Eins", 85, 316,
      "Zeller Anna (85), Zeller Beat (85), Zimmermann Ida (76), Zürcher Leo (70)"]),
    ("Gruppenrangliste Jugendliche", "gruppen_jugend",
     ["Rang", "Sektion", "Gruppenname", "Best.Res.", "Punkte", "Mitglieder"], 1,
     [1, SEKTION, "Zeller U15", 81, 228, "Kunz Mara (81), Keller Nina (74), Keller Luca (73)"]),
    ("Einzelrangliste", "einzel",
     ["Rang", "Name", "Jahrgang", "Kurs", "Sektion", "Punkte", "TS", "Auszeichnung"], 12,
     [1, 'Ammann Urs "Ursli"', 2009, "Kurs 1", "Adler Nord", 100, 5, "KA"]),
    ("Einzelrangliste Jugendliche", "einzel_jugend",
     ["Rang", "Name", "Jahrgang", "Kurs", "Sektion", "Punkte", "TS", "Auszeichnung"], 3,
     [1, "Kunz Mara", 2012, "U15", SEKTION, 81, 4, "KA"]),
    ("Leiterrangliste", "leiter",
     ["Rang", "Name", "Jahrgang", "Sektion", "Punkte"], 3,
     [1, "Leiterin Vreni", 1965, SEKTION, 88]),
]
# The second individual: the euro sign; the seventh: no birth date and no low shot, which
# stays empty as on the printed list.
EINZEL_ROW2 = [2, "Brunner Mia €", 2008, "Kurs 3", "Bären Süd", 90, 4, "KA"]
EINZEL_ROW7 = [7, "Zürcher Leo", None, "Kurs 2", SEKTION, 70, None, None]
# No birth date of a minor in a ranking, only the year.
BIRTH_DATES = ("02.04.2009", "03.03.2012", "06.06.1965", "2009-04-02", "2012-03-03")

# The federation's list: every shooter by section, then name; the licence number, the
# year of birth and the result are numbers.
TEILNEHMER_TITLES = ["Lizenz", "Name", "Vorname", "Jahrgang", "Geschlecht", "Vereinsnummer",
                     "Sektion", "Kurs", "Resultat", "Auszeichnung"]
TEILNEHMER_ROWS = 18
TEILNEHMER_ROW1 = [1002, "Ammann", "Lea", 2010, "W", "1.19.0.10.014", "Adler Nord", "Kurs 2", 50,
                   None]
TEILNEHMER_ROW2 = [1001, "Ammann", 'Urs "Ursli"', 2009, "M", "1.19.0.10.014", "Adler Nord",
                   "Kurs 1", 100, "KA"]
TEILNEHMER_ROW3 = [1003, "Berger", "Tim", None, "M", "1.19.0.10.014", "Adler Nord", None, 0, None]

STAT_TITLES = ["Kurs", "Total", "in %", "Männlich", "in %", "Weiblich", "in %"]
TEILNEHMER_KURS1 = ["Kurs 1", "2", "18.18 %", "1", "9.09 %", "1", "9.09 %"]
TEILNEHMER_TOTAL = ["Total", "11", "100.00 %", "6", "54.55 %", "5", "45.45 %"]
AUSZEICHNUNGEN_TOTAL = ["Total", "6", "54.55 %", "2", "18.18 %", "4", "36.36 %"]
HEADER = ["Bezirksschützenverband Vindelo", "Korvane 2026"]
HEADING = "Ranglisten Adler Nord & Söhne, 5. Juni 2026"

errors = []


def check(condition, message):
    if not condition:
        errors.append(message)


def equal(actual, expected, what):
    check(actual == expected, f"{what}: {actual!r}, expected {expected!r}")


def export(cli, fixture, folder, *args):
    result = subprocess.run([cli, "export", fixture, *args], capture_output=True, text=True,
                            env=dict(os.environ, KORVANE_HOME=folder))
    if result.returncode != 0:
        sys.exit(f"korvane-cli export {' '.join(args)} failed ({result.returncode}):\n"
                 f"{result.stderr}")


def rounded(row):
    """Shares are fractions in the workbook; six places are enough to compare them."""
    return [round(v, 6) if isinstance(v, float) else v for v in row]


def as_text(value):
    """What the list pane shows for a value of the expectations."""
    if isinstance(value, datetime.datetime):
        return value.strftime("%d.%m.%Y")
    if value is None:
        return ""
    return str(value)


# ---- workbook ------------------------------------------------------------------------

def check_xlsx(cli, fixture, folder):
    try:
        import openpyxl
    except ImportError:
        print("openpyxl is missing", file=sys.stderr)
        return 77
    path = os.path.join(folder, "ranglisten.xlsx")
    export(cli, fixture, folder, "--format", "xlsx", path)
    wb = openpyxl.load_workbook(path)
    equal(wb.sheetnames, [r[0] for r in RANKINGS] + ["Teilnehmerliste", "Statistik"],
          "sheet names")
    check("Korvane 2026" in (wb.properties.title or "") and
          "Vindelo" in (wb.properties.title or ""), f"title {wb.properties.title!r}")

    for name, _key, titles, count, first in RANKINGS:
        ws = wb[name]
        header = [c.value for c in ws[1]]
        equal(header, titles, f"{name} row 1")
        check(all(c.font.b for c in ws[1]), f"{name}: row 1 not bold")
        # A heading stands over its data: right over numbers and dates.
        for cell, value in zip(ws[1], first):
            numeric = isinstance(value, (int, float, datetime.datetime))
            check((cell.alignment.horizontal == "right") == numeric,
                  f"{name} {cell.coordinate} heading aligned {cell.alignment.horizontal!r}")
        equal(ws.freeze_panes, "A2", f"{name} frozen pane")
        equal(ws.auto_filter.ref, f"A1:{openpyxl.utils.get_column_letter(len(titles))}"
              f"{count + 1}", f"{name} autofilter")
        equal(ws.max_row - 1, count, f"{name} row count")
        row = [c.value for c in ws[2]]
        equal(row, first, f"{name} first row")
        for cell, value in zip(ws[2], first):
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                check(cell.data_type == "n", f"{name} {cell.coordinate} is not a number")
            check(not cell.is_date, f"{name} {cell.coordinate} is a date")
        # The rank is a number shown as "1.", so that sorting the sheet keeps it a rank.
        equal(ws["A2"].number_format, '0"."', f"{name} rank format")
        # The sheet prints its table only, fitted to the width of the paper.
        area = ws.print_area
        area = (area[0] if isinstance(area, list) else area).split("!")[-1]
        equal(area, f"$A$1:${openpyxl.utils.get_column_letter(len(titles))}${count + 1}",
              f"{name} print area")
        check(ws.sheet_properties.pageSetUpPr.fitToPage and ws.page_setup.fitToWidth in (None, 1)
              and ws.page_setup.fitToHeight == 0, f"{name}: not fitted to the paper's width")
        # A text on the left keeps a space from the number before it.
        check(all(c.alignment.indent == 1 for c in ws[2]
                  if isinstance(c.value, str) and c.alignment.horizontal == "left"),
              f"{name}: a text on the left without its indent")
        # Column widths fit the longest text, up to 60 characters.
        for i, title in enumerate(titles):
            letter = openpyxl.utils.get_column_letter(i + 1)
            longest = min(60, max([len(title)] + [len(as_text(c.value))
                                                  for c in ws[letter][1:]]))
            width = ws.column_dimensions[letter].width
            check(width and width >= longest, f"{name} column {letter} width {width} < {longest}")
        # Header texts are Excel's codes, where a literal "&" is doubled. The event left,
        # the sheet's name in the middle and the date right, short enough not to
        # overlap on the page; the page count at the foot.
        equal(ws.oddHeader.left.text, "Korvane 2026 – Adler Nord && Söhne", f"{name} header left")
        equal(ws.oddHeader.center.text, "&A", f"{name} header centre")
        equal(ws.oddHeader.right.text, "5. Juni 2026", f"{name} header right")
        equal(ws.oddFooter.center.text, "Seite &P von &N", f"{name} footer")

    ws = wb["Sektionsrangliste"]
    equal(ws["F2"].number_format, "0.000", "result format")
    # The members wrap in their column instead of widening the printed sheet.
    # The members wrap in their column instead of widening the printed sheet; the row is
    # as high as their lines, and a shorter cell stays on one line.
    ws = wb["Gruppenrangliste"]
    check(ws["F2"].alignment.wrap_text and ws["F2"].alignment.vertical == "top",
          "Gruppenrangliste: members over 60 characters do not wrap")
    check(ws.column_dimensions["F"].width < 63, "Gruppenrangliste: members column too wide")
    equal(ws.row_dimensions[2].height, 30, "Gruppenrangliste: height of two lines of members")
    check(not wb["Gruppenrangliste Jugendliche"]["F2"].alignment.wrap_text,
          "Gruppenrangliste Jugendliche: a short members cell wraps")
    for row in wb["Einzelrangliste"].iter_rows(values_only=True):
        check(not any(isinstance(v, datetime.datetime) for v in row), "a birth date")
    equal([c.value for c in wb["Einzelrangliste"][3]], EINZEL_ROW2, "Einzelrangliste row 3")
    equal([c.value for c in wb["Einzelrangliste"][8]], EINZEL_ROW7, "Einzelrangliste row 8")

    ws = wb["Teilnehmerliste"]
    equal([c.value for c in ws[1]], TEILNEHMER_TITLES, "Teilnehmerliste row 1")
    equal(ws.max_row - 1, TEILNEHMER_ROWS, "Teilnehmerliste row count")
    equal([c.value for c in ws[2]], TEILNEHMER_ROW1, "Teilnehmerliste row 2")
    equal([c.value for c in ws[3]], TEILNEHMER_ROW2, "Teilnehmerliste row 3")
    equal([c.value for c in ws[4]], TEILNEHMER_ROW3, "Teilnehmerliste row 4")
    check(ws["A2"].data_type == "n" and ws["D2"].data_type == "n" and ws["F2"].data_type == "s",
          "Teilnehmerliste: licence and year not numbers, or the club number not text")

    st = wb["Statistik"]
    rows = [[c.value for c in r] for r in st.iter_rows()]
    equal(rows[0][0], "Teilnehmer", "Statistik A1")
    equal(rows[1], STAT_TITLES, "Statistik titles")
    equal(rounded(rows[2]), ["Kurs 1", 2, 0.1818, 1, 0.0909, 1, 0.0909], "Statistik Kurs 1")
    equal(st["C3"].number_format, "0.00 %", "share format")
    equal(rounded(rows[8]), ["Total", 11, 1.0, 6, 0.5455, 5, 0.4545], "Statistik Total")
    equal(rows[10][0], "Auszeichnungen", "Statistik A11")
    equal(rounded(rows[18]), ["Total", 6, 0.5455, 2, 0.1818, 4, 0.3636], "Statistik awards total")
    equal(len(rows), 19, "Statistik rows")
    return 0


# ---- CSV -----------------------------------------------------------------------------

def read_csv(path):
    with open(path, "rb") as f:
        raw = f.read()
    check(raw.startswith(b"\xef\xbb\xbf"), f"{path}: no byte order mark")
    body = raw[3:]
    check(body.endswith(b"\r\n"), f"{path}: last line without CR LF")
    check(body.count(b"\n") == body.count(b"\r\n"), f"{path}: a line end without CR")
    text = body.decode("utf-8")
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=";", quotechar='"',
                           strict=True)), text


def check_csv(cli, fixture, folder):
    out = os.path.join(folder, "listen")
    export(cli, fixture, folder, "--format", "csv", out)
    names = sorted(os.listdir(out))
    equal(names, sorted([r[1] + ".csv" for r in RANKINGS] + ["statistik.csv", "teilnehmer.csv"]),
          "files")
    for name, key, titles, count, first in RANKINGS:
        rows, _ = read_csv(os.path.join(out, key + ".csv"))
        equal(rows[0], titles, f"{key}.csv titles")
        equal(len(rows) - 1, count, f"{key}.csv row count")
        expected = [as_text(v) for v in first]
        expected[0] = "1."
        if key == "sektionen":
            expected[5] = "83.250"
        equal(rows[1], expected, f"{key}.csv first row")

    for key in ("einzel", "einzel_jugend", "leiter"):
        _, text = read_csv(os.path.join(out, key + ".csv"))
        check(not any(d in text for d in BIRTH_DATES), f"{key}.csv: a full birth date")
    rows, text = read_csv(os.path.join(out, "einzel.csv"))
    equal(rows[7], ["7."] + [as_text(v) for v in EINZEL_ROW7[1:]], "einzel.csv row 7")
    # RFC 4180: fields with ";" or quotes are quoted, quotes doubled; others are not.
    check('"Ammann Urs ""Ursli"""' in text, "quotes in a name not doubled")
    check('"SV Zeller ""Tell""; Ost"' in text, "a name with ; not quoted")
    check("Adler Nord;" in text and '"Adler Nord"' not in text, "a plain field quoted")
    equal(rows[2][1], "Brunner Mia €", "euro sign")

    rows, _ = read_csv(os.path.join(out, "statistik.csv"))
    equal(rows[0], ["Tabelle"] + STAT_TITLES, "statistik.csv titles")
    equal(len(rows), 15, "statistik.csv rows")
    equal(rows[1], ["Teilnehmer"] + TEILNEHMER_KURS1, "statistik.csv Kurs 1")
    equal(rows[7], ["Teilnehmer"] + TEILNEHMER_TOTAL, "statistik.csv total")
    equal(rows[14], ["Auszeichnungen"] + AUSZEICHNUNGEN_TOTAL, "statistik.csv awards total")

    rows, _ = read_csv(os.path.join(out, "teilnehmer.csv"))
    equal(rows[0], TEILNEHMER_TITLES, "teilnehmer.csv titles")
    equal(rows[2], [as_text(v) for v in TEILNEHMER_ROW2], "teilnehmer.csv row 2")

    # One list into one file.
    single = os.path.join(folder, "leiter.csv")
    export(cli, fixture, folder, "--format", "csv", single, "--list", "leiter")
    rows, _ = read_csv(single)
    equal(rows[0], RANKINGS[5][2], "--list leiter titles")
    equal(len(rows), 4, "--list leiter rows")
    single = os.path.join(folder, "teilnehmer.csv")
    export(cli, fixture, folder, "--format", "csv", single, "--list", "teilnehmer")
    rows, _ = read_csv(single)
    equal(len(rows), TEILNEHMER_ROWS + 1, "--list teilnehmer rows")
    equal(rows[3], [as_text(v) for v in TEILNEHMER_ROW3], "--list teilnehmer row 3")

    # The decimal comma for spreadsheets set to Germany: results and shares only.
    comma = os.path.join(folder, "komma")
    export(cli, fixture, folder, "--format", "csv", comma, "--decimal-comma")
    rows, _ = read_csv(os.path.join(comma, "sektionen.csv"))
    equal(rows[1][5], "83,250", "decimal comma in a result")
    equal(rows[1][0], "1.", "a rank with the decimal comma")
    rows, _ = read_csv(os.path.join(comma, "statistik.csv"))
    equal(rows[1], ["Teilnehmer", "Kurs 1", "2", "18,18 %", "1", "9,09 %", "1", "9,09 %"],
          "decimal comma in shares")
    return 0


# ---- web page ------------------------------------------------------------------------

class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lang = None
        self.title = ""
        self.tags = []
        self.stack = []
        self.tables = []  # each: {"head": [...], "rows": [[...]], "scopes": [...], "classes"}
        self.headings = []
        self.cell = None
        self.second = None  # the text of a name's second line while it is read
        self.text_target = None
        self.external = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags.append(tag)
        if tag not in ("meta", "br", "img", "link", "input", "hr"):
            self.stack.append(tag)
        if tag == "html":
            self.lang = a.get("lang")
        if tag in ("script", "link", "img", "iframe", "object", "embed"):
            self.external.append(tag)
        if "src" in a or ("href" in a and not a["href"].startswith("#")):
            self.external.append(f"{tag} {a}")
        if tag == "table":
            self.tables.append({"head": [], "rows": [], "scopes": [], "right": [],
                                "second": []})
        if tag == "span" and a.get("class") == "v":
            self.second = ""
        if tag == "tr" and "tbody" in self.stack:
            self.tables[-1]["rows"].append([])
        if tag in ("th", "td"):
            self.cell = ""
            t = self.tables[-1]
            if "thead" in self.stack:
                t["scopes"].append(a.get("scope"))
                t["right"].append(a.get("class") == "r")
        if tag in ("h1", "h2", "h3", "title"):
            self.text_target = tag
            self.headings.append([tag, ""])

    def handle_endtag(self, tag):
        if tag == "span" and self.second is not None:
            self.tables[-1]["second"].append(self.second)
            self.second = None
        if tag in self.stack:
            while self.stack and self.stack.pop() != tag:
                pass
        if tag in ("th", "td") and self.cell is not None:
            t = self.tables[-1]
            if "thead" in self.stack:
                t["head"].append(self.cell)
            else:
                t["rows"][-1].append(self.cell)
            self.cell = None
        if tag == self.text_target:
            self.text_target = None

    def handle_data(self, data):
        if self.second is not None:
            self.second += data
        elif self.cell is not None:
            self.cell += data
        if self.text_target:
            self.headings[-1][1] += data


def check_html(cli, fixture, folder):
    path = os.path.join(folder, "ranglisten.html")
    export(cli, fixture, folder, "--format", "html", path)
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8")
    check(text.startswith("<!DOCTYPE html>"), "no HTML5 doctype")
    page = Page()
    page.feed(text)
    page.close()
    equal(page.lang, "de", "lang")
    equal(page.external, [], "scripts or outside resources")
    check("style" in page.tags, "no inline style")
    titles = [h[1] for h in page.headings if h[0] == "title"]
    check(len(titles) == 1 and "Korvane 2026" in titles[0] and "Vindelo" in titles[0],
          f"title {titles!r}")
    for line in HEADER:
        check(line in text.replace("&amp;", "&"), f"header line {line!r} missing")
    equal([h[1] for h in page.headings if h[0] == "h1"], [HEADING], "main heading")
    check("Stand: " in text and "provisorisch" in text and "definitiv" not in text,
          "no date and time, or no provisional mark")
    h2 = [h[1] for h in page.headings if h[0] == "h2"]
    equal(h2, ["Inhalt"] + [r[0] for r in RANKINGS] + ["Statistik"], "headings")
    equal(len(page.tables), 8, "table count")
    for table, (name, _key, titles, count, first) in zip(page.tables, RANKINGS):
        # The page's short title of the year of birth.
        titles = ["Jg." if t == "Jahrgang" else t for t in titles]
        equal(table["head"], titles, f"{name} head")
        check(all(s == "col" for s in table["scopes"]), f"{name}: th without scope=col")
        equal(len(table["rows"]), count, f"{name} rows")
        expected = [as_text(v) for v in first]
        expected[0] = "1."
        if name == "Sektionsrangliste":
            expected[5] = "83.250"
        equal(table["rows"][0], expected, f"{name} first row")
    # Numbers right-aligned: the points column of the individual ranking.
    einzel = page.tables[3]
    check(einzel["right"][5] and not einzel["right"][1], "alignment of the individual ranking")
    equal(page.tables[3]["rows"][1][1], "Brunner Mia €", "euro sign")
    check(not any(d in text for d in BIRTH_DATES), "a full birth date on the page")
    # A phone shows a shooter's or a group's section under the name.
    equal(einzel["second"][0], "Adler Nord", "the section under the individual's name")
    equal(page.tables[1]["second"][0], SEKTION, "the section under the group's name")
    equal(page.tables[0]["second"], [], "a second line in the section ranking")
    for table in page.tables[6:]:
        equal(table["head"], STAT_TITLES, "statistics head")
        equal(len(table["rows"]), 7, "statistics rows")
    equal(page.tables[6]["rows"][0], TEILNEHMER_KURS1, "Teilnehmer Kurs 1")
    equal(page.tables[7]["rows"][6], AUSZEICHNUNGEN_TOTAL, "Auszeichnungen Total")
    check('<th scope="row">Kurs 1</th>' in text, "statistics rows without row headers")
    check("@media print" in text and "break-before:page" in text, "no page breaks for print")
    check("overflow-x:auto" in text, "wide tables do not scroll")
    check(text.count('tabindex="0"') == 8, "scroll areas that do not take the focus")
    check("@page{size:A4" in text, "no A4 page size")
    return 0


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("xlsx", "csv", "html"):
        sys.exit(__doc__)
    mode, cli, fixture = sys.argv[1:]
    with tempfile.TemporaryDirectory(prefix="korvane-export-") as folder:
        code = {"xlsx": check_xlsx, "csv": check_csv, "html": check_html}[mode](
            cli, fixture, folder)
    if code:
        return code
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
